#include <gtest/gtest.h>
#include <windows.h>

#include <chrono>
#include <future>

#include "desktop/single_instance.h"

namespace lullbrook {
namespace {

using namespace std::chrono_literals;
using Claim = SingleInstance::Claim;

// Generous, for a busy machine: a first program that answers does so at once.
constexpr auto kBound = 20s;

// Dispatches this thread's messages, as the program's message loop does,
// until `done` says so or a minute has passed.
template <typename Done>
bool DispatchUntil(Done done) {
  const auto deadline = std::chrono::steady_clock::now() + 60s;
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
  }
  return true;
}

// A later launch, made on a thread of its own as it would be in a process of
// its own, so that the first one's thread can answer it meanwhile.
std::future<Claim> LaterLaunch(bool show_other, std::chrono::milliseconds bound) {
  return std::async(std::launch::async, [show_other, bound] {
    SingleInstance later;
    return later.ClaimName(show_other, bound);
  });
}

TEST(SingleInstanceTest, ALaterLaunchFindsTheFirstAndHasItShowItsWindow) {
  SingleInstance first;
  ASSERT_EQ(first.ClaimName(true, kBound), Claim::kFirst);
  int shown = 0;
  first.OnShowRequest([&shown] { ++shown; });
  std::future<Claim> later = LaterLaunch(true, kBound);
  ASSERT_TRUE(
      DispatchUntil([&] { return shown > 0 && later.wait_for(0s) == std::future_status::ready; }));
  EXPECT_EQ(later.get(), Claim::kAnotherRuns);
  EXPECT_EQ(shown, 1);
}

TEST(SingleInstanceTest, ALaterLaunchInTheBackgroundAsksNothing) {
  SingleInstance first;
  ASSERT_EQ(first.ClaimName(true, kBound), Claim::kFirst);
  int shown = 0;
  first.OnShowRequest([&shown] { ++shown; });
  SingleInstance later;
  EXPECT_EQ(later.ClaimName(false, kBound), Claim::kAnotherRuns);
  // Whatever was sent would be waiting by now.
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
  EXPECT_EQ(shown, 0);
}

TEST(SingleInstanceTest, TheNameIsFreeOnceTheFirstHasGone) {
  {
    SingleInstance first;
    ASSERT_EQ(first.ClaimName(true, kBound), Claim::kFirst);
  }
  SingleInstance next;
  EXPECT_EQ(next.ClaimName(true, kBound), Claim::kFirst);
}

TEST(SingleInstanceTest, ALaterLaunchRunsAloneWhenTheFirstDoesNotAnswer) {
  SingleInstance first;
  ASSERT_EQ(first.ClaimName(true, kBound), Claim::kFirst);
  // This thread dispatches nothing while the later launch waits.
  EXPECT_EQ(LaterLaunch(true, 300ms).get(), Claim::kAlone);
}

}  // namespace
}  // namespace lullbrook
