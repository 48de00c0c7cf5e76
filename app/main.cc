#include <QApplication>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <future>
#include <optional>
#include <string>
#include <vector>

#include "app/command_line.h"
#include "app/run_program.h"
#include "desktop/bus_probe.h"
#include "platform/end_signals.h"
#include "platform/room.h"
#include "synth/block_memory.h"
#include "ui/qt/accessibility_bridge.h"
#include "ui/qt/display_loss.h"

namespace {

// What the program needs of the machine beyond what is mapped as it starts:
// it runs in about 220 MB of address space (with five rows playing 270 MB),
// of which about 90 MB are mapped when main begins, and with up to 11 threads
// beside its own while OpenAL Soft looks for its outputs.
constexpr size_t kStartUpAddressSpace = size_t{128} << 20;
constexpr int kStartUpThreads = 11;

// A session bus answers a greeting within a few milliseconds; one that has
// not answered by then is taken as hung.
constexpr std::chrono::milliseconds kSessionBusAnswer{1000};
// How long a launch waits on the bus, and on the program already running,
// for each answer about who runs.
constexpr std::chrono::milliseconds kOtherProgramAnswer{2000};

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
  lullbrook::KeepOneHeap();
  // Without room to start, Qt and the sound libraries fail deep inside, where
  // they may crash or wait for good: better to say so and end.
  if (!lullbrook::AddressSpaceLeftFor(kStartUpAddressSpace)) {
    std::fputs("lullbrook: not enough memory to start\n", stderr);
    return 1;
  }
  if (!lullbrook::ThreadsCanStart(kStartUpThreads)) {
    std::fputs("lullbrook: cannot start a thread\n", stderr);
    return 1;
  }
  if (const std::optional<int> answered = lullbrook::AnswerHelpOrVersion(argc, argv))
    return *answered;
  // Asked before Qt's accessibility bridge first touches the session bus, on
  // a thread of its own while Qt starts, so that the window shows no later.
  std::future<lullbrook::BusGreeting> session_bus_greeting = std::async(std::launch::async, [] {
    return lullbrook::GreetBus(lullbrook::BusKind::kSession, kSessionBusAnswer);
  });
  const QtMessageHandler usual = qInstallMessageHandler(EndQuietlyWithoutADisplay);
  // QApplication takes Qt's own options (-platform, -style, ...) out of argv.
  QApplication application(argc, argv);
  qInstallMessageHandler(usual);
  const lullbrook::BusGreeting session_bus = session_bus_greeting.get();
  if (session_bus == lullbrook::BusGreeting::kHangs) {
    std::fputs(
        "lullbrook: the session bus does not answer; starting without the accessibility bridge, "
        "so screen readers cannot reach the windows this time\n",
        stderr);
    lullbrook::LeaveOutAccessibilityBridge();
  }
  std::vector<std::string> arguments;
  for (const QString& argument : QCoreApplication::arguments())
    arguments.push_back(argument.toStdString());
  const bool background = lullbrook::TakeBackgroundOption(arguments);
  lullbrook::MentionIgnoredArguments(arguments);
  // Without a bus that answers, each launch stands alone.
  lullbrook::SingleInstance single_instance;
  if (session_bus == lullbrook::BusGreeting::kAnswered &&
      single_instance.ClaimName(!background, kOtherProgramAnswer) ==
          lullbrook::SingleInstance::Claim::kAnotherRuns) {
    return 0;
  }
  return lullbrook::RunProgram(single_instance, background, [](lullbrook::Program& program) {
    // Logging out, a closed terminal, Ctrl+C or Ctrl+\ end the program the
    // usual way, with code 0, without asking about the alarm.
    const lullbrook::EndSignals end_signals([&program] { program.RequestEnd(); });
    // A display that goes away ends the program from within Qt: silenced, and
    // with code 0 all the same.
    const lullbrook::CleanExitOnDisplayLoss display_loss([&program] { program.Silence(); });
    return program.Run();
  });
}
