/*
 * Death tests for CleanExitOnDisplayLoss. While a guard lives, an exit with code 1 must end the
 * process with code 0, after the guard's callback has run. The same holds for an _exit(1) that
 * follows one of two Wayland warnings. Exit code 0, other warnings, and exits after the guard is
 * gone pass through unchanged.
 */
#include "ui/qt/display_loss.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <QtGlobal>
#include <cstdio>
#include <cstdlib>
#include <functional>

namespace lullbrook {
namespace {

using testing::ExitedWithCode;
using testing::HasSubstr;
using testing::Not;

// Each case ends the process, so each runs in a child of its own.
void EndUnderGuard(const std::function<void()>& end) {
  // The callback writes "silenced" to standard error, which EXPECT_EXIT matches to tell whether
  // the guard stepped in.
  const CleanExitOnDisplayLoss guard([] { std::fputs("silenced\n", stderr); });
  end();
}

TEST(DisplayLossDeathTest, TheXcbPluginsExitOneBecomesASilencedExitZero) {
  // Code 1 from exit must come out as 0.
  EXPECT_EXIT(EndUnderGuard([] { std::exit(1); }), ExitedWithCode(0), HasSubstr("silenced"));
}

TEST(DisplayLossDeathTest, TheWaylandPluginsLastWordEndsTheProgramSilencedWithZero) {
  for (const char* last_word : {"The Wayland connection broke. Did the Wayland compositor die?",
                                "The Wayland connection experienced a fatal error: Broken pipe"}) {
    SCOPED_TRACE(last_word);
    // The plugin warns, then calls _exit(1), which no exit handler sees.
    EXPECT_EXIT(EndUnderGuard([last_word] {
                  qWarning("%s", last_word);
                  // Only the warning before this call can tell the guard to act.
                  _exit(1);
                }),
                ExitedWithCode(0), AllOf(HasSubstr(last_word), HasSubstr("silenced")));
  }
}

TEST(DisplayLossDeathTest, AnEndWithZeroAndOtherWarningsGoOnAsUsual) {
  EXPECT_EXIT(EndUnderGuard([] {
                qWarning("The Wayland plugin has something else to say");
                // Code 0 needs no silencing, and the other warning is not one of the two.
                std::exit(0);
              }),
              ExitedWithCode(0), Not(HasSubstr("silenced")));
}

TEST(DisplayLossDeathTest, AnExitAfterTheGuardIsGoneKeepsItsCode) {
  // EndUnderGuard returns first, so the guard is destroyed before exit(3) runs.
  EXPECT_EXIT(
      {
        EndUnderGuard([] {});
        std::exit(3);
      },
      ExitedWithCode(3), Not(HasSubstr("silenced")));
}

}  // namespace
}  // namespace lullbrook
