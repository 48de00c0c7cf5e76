#include <gtest/gtest.h>
#include <windows.h>

#include "desktop/suspend_inhibitor.h"

namespace lullbrook {
namespace {

constexpr EXECUTION_STATE kAwake = ES_CONTINUOUS | ES_SYSTEM_REQUIRED;

// The block this thread holds, as Windows says it: SetThreadExecutionState
// answers with the state it replaces. Asking with the state `expected`
// leaves a thread that holds it as it was.
EXECUTION_STATE Held(EXECUTION_STATE expected) {
  return SetThreadExecutionState(expected) & kAwake;
}

TEST(SuspendInhibitorTest, HoldsTheSystemAwakeWhileWantedAndLetsGoAfter) {
  {
    SuspendInhibitor inhibitor("Lullbrook Compact");
    inhibitor.Want("Playing sounds");
    EXPECT_EQ(Held(kAwake), kAwake);
    inhibitor.Want("Alarm set for 06:30");
    EXPECT_EQ(Held(kAwake), kAwake);
    inhibitor.Want("");
    EXPECT_EQ(Held(ES_CONTINUOUS), ES_CONTINUOUS);
    inhibitor.Want("Alarm ringing");
    EXPECT_EQ(Held(kAwake), kAwake);
  }
  // Gone, it lets go.
  EXPECT_EQ(Held(ES_CONTINUOUS), ES_CONTINUOUS);
}

}  // namespace
}  // namespace lullbrook
