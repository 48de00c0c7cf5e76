#ifdef __linux__
#include <malloc.h>
#endif

#include <QApplication>
#include <cstdio>
#include <cstdlib>

#include "app/command_line.h"
#include "app/numbering.h"
#include "app/program.h"
#include "platform/display_loss.h"
#include "platform/end_signals.h"
#include "platform/toolkit.h"

namespace {

// Qt treats a display it cannot reach as fatal. For this program that is a
// main window that cannot be opened: it ends at once, with code 0 like every
// other ending, after Qt's own diagnostic.
void EndQuietlyWithoutADisplay(QtMsgType type, const QMessageLogContext&, const QString& message) {
  std::fprintf(stderr, "%s\n", qPrintable(message));
  if (type == QtFatalMsg) std::_Exit(0);
}

// Every PLAY has OpenAL Soft copy up to 9 MB of samples into a block of its
// own and free the one it replaces. glibc serves blocks that large from mmap,
// until the first one is freed: then it raises its threshold and serves the
// next ones from its heap, where blocks of slightly different sizes leave holes
// that stay resident, and a session of presses would grow by tens of MB.
// Fixing the threshold keeps every large block mapped on its own and returned
// to the system when freed.
void ReturnLargeBlocksWhenFreed() {
#ifdef __linux__
  constexpr int kLargeBlockBytes = 1 << 20;
  mallopt(M_MMAP_THRESHOLD, kLargeBlockBytes);
#endif
}

}  // namespace

int main(int argc, char** argv) {
  ReturnLargeBlocksWhenFreed();
  if (lullbrook::AnswerHelpOrVersion(argc, argv)) return 0;
  const QtMessageHandler usual = qInstallMessageHandler(EndQuietlyWithoutADisplay);
  // QApplication takes Qt's own options (-platform, -style, ...) out of argv.
  QApplication application(argc, argv);
  qInstallMessageHandler(usual);
  lullbrook::MentionIgnoredArguments(QCoreApplication::arguments());
  lullbrook::Toolkit toolkit;
  // Logging out, a closed terminal or Ctrl+C close MainWindow as its close
  // box does, so the program ends the usual way, with code 0.
  const lullbrook::EndSignals end_signals(
      [&toolkit] { toolkit.RequestClose(lullbrook::kMainWindow); });
  lullbrook::Program program(toolkit, lullbrook::Program::Dependencies::Machine());
  // A display that goes away ends the program from within Qt: silenced, and
  // with code 0 all the same.
  const lullbrook::CleanExitOnDisplayLoss display_loss([&program] { program.Silence(); });
  return program.Run();
}
