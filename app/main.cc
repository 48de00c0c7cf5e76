#include <QApplication>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/numbering.h"
#include "app/program.h"
#include "platform/end_signals.h"
#include "synth/block_memory.h"
#include "ui/qt/display_loss.h"
#include "ui/toolkit.h"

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
  lullbrook::ReturnLargeBlocksWhenFreed();
  if (lullbrook::AnswerHelpOrVersion(argc, argv)) return 0;
  const QtMessageHandler usual = qInstallMessageHandler(EndQuietlyWithoutADisplay);
  // QApplication takes Qt's own options (-platform, -style, ...) out of argv.
  QApplication application(argc, argv);
  qInstallMessageHandler(usual);
  std::vector<std::string> arguments;
  for (const QString& argument : QCoreApplication::arguments())
    arguments.push_back(argument.toStdString());
  lullbrook::MentionIgnoredArguments(arguments);
  lullbrook::Toolkit toolkit;
  // Logging out, a closed terminal, Ctrl+C or Ctrl+\ close MainWindow as its close
  // box does, so the program ends the usual way, with code 0.
  const lullbrook::EndSignals end_signals(
      [&toolkit] { toolkit.RequestClose(lullbrook::kMainWindow); });
  lullbrook::Program program(toolkit, lullbrook::Program::Dependencies::Machine());
  // A display that goes away ends the program from within Qt: silenced, and
  // with code 0 all the same.
  const lullbrook::CleanExitOnDisplayLoss display_loss([&program] { program.Silence(); });
  return program.Run();
}
