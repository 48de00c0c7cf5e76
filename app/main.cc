#include <QApplication>
#include <cstdio>
#include <cstdlib>

#include "app/program.h"
#include "platform/toolkit.h"

namespace {

// Qt treats a display it cannot reach as fatal. For this program that is a
// main window that cannot be opened: it ends at once, with code 0 like every
// other ending, after Qt's own diagnostic.
void EndQuietlyWithoutADisplay(QtMsgType type, const QMessageLogContext&, const QString& message) {
  std::fprintf(stderr, "%s\n", qPrintable(message));
  if (type == QtFatalMsg) std::_Exit(0);
}

}  // namespace

int main(int argc, char** argv) {
  // The program takes no arguments: whatever is given is not even shown to Qt.
  int no_arguments = argc > 0 ? 1 : 0;
  const QtMessageHandler usual = qInstallMessageHandler(EndQuietlyWithoutADisplay);
  QApplication application(no_arguments, argv);
  qInstallMessageHandler(usual);
  lullbrook::Toolkit toolkit;
  lullbrook::Program program(toolkit, lullbrook::Program::Surroundings::Machine());
  return program.Run();
}
