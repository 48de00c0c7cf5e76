// The program on Windows: no session bus, so none of the desktop's services
// that come through one, and no Qt. Its manifest makes UTF-8 the code page,
// so the arguments come as UTF-8.

#include <chrono>
#include <string_view>

#include "app/run_program.h"
#include "desktop/autostart.h"
#include "desktop/session_end_windows.h"

namespace {

// How long a launch waits on the program already running to answer.
constexpr std::chrono::milliseconds kOtherProgramAnswer{2000};

// Whether the login started the program (kBackgroundOption). Anything else
// on the command line is not for this program, which starts as usual.
bool StartedInBackground(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    if (argv[i] == lullbrook::kBackgroundOption) return true;
  }
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  const bool background = StartedInBackground(argc, argv);
  lullbrook::SingleInstance single_instance;
  if (single_instance.ClaimName(!background, kOtherProgramAnswer) ==
      lullbrook::SingleInstance::Claim::kAnotherRuns) {
    return 0;
  }
  return lullbrook::RunProgram(single_instance, background, [](lullbrook::Program& program) {
    // Signing out, shutting down or restarting ends the program the usual
    // way, without asking about the alarm.
    const lullbrook::SessionEnd session_end([&program] { program.RequestEnd(); });
    return program.Run();
  });
}
