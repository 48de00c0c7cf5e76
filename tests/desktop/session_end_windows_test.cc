#include "desktop/session_end_windows.h"

#include <gtest/gtest.h>

#include <chrono>
#include <future>
#include <vector>

namespace lullbrook {
namespace {

using namespace std::chrono_literals;

// This process's top-level windows, as the session's end finds them.
std::vector<HWND> TopLevelWindows() {
  std::vector<HWND> windows;
  EnumWindows(
      [](HWND window, LPARAM found) {
        DWORD process = 0;
        GetWindowThreadProcessId(window, &process);
        if (process == GetCurrentProcessId())
          reinterpret_cast<std::vector<HWND>*>(found)->push_back(window);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&windows));
  return windows;
}

// What the session's end sends every top-level window, from another thread
// as Windows does: the question, then, as every window agreed, the end.
// Whether every window agreed.
bool EndTheSession(const std::vector<HWND>& windows) {
  bool agreed = true;
  for (const HWND window : windows) {
    DWORD_PTR answer = 0;
    agreed = SendMessageTimeoutW(window, WM_QUERYENDSESSION, 0, ENDSESSION_LOGOFF, SMTO_NORMAL,
                                 60000, &answer) &&
             answer == TRUE && agreed;
  }
  for (const HWND window : windows) {
    SendMessageTimeoutW(window, WM_ENDSESSION, agreed, ENDSESSION_LOGOFF, SMTO_NORMAL, 60000,
                        nullptr);
  }
  return agreed;
}

// Dispatches this thread's messages, as the program's message loop does,
// until the session has ended.
bool DispatchWhile(std::future<bool>& ending) {
  const auto deadline = std::chrono::steady_clock::now() + 60s;
  while (ending.wait_for(0s) != std::future_status::ready) {
    if (std::chrono::steady_clock::now() > deadline) return false;
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
  }
  return true;
}

TEST(SessionEndTest, TheEndOfTheSessionAsksTheProgramToEndAndIsLetThrough) {
  int asked = 0;
  const SessionEnd session_end([&asked] { ++asked; });
  const std::vector<HWND> windows = TopLevelWindows();
  ASSERT_FALSE(windows.empty());
  std::future<bool> ending = std::async(std::launch::async, EndTheSession, windows);
  ASSERT_TRUE(DispatchWhile(ending));
  EXPECT_TRUE(ending.get());
  // Asked when the session is about to end, and again when it does.
  EXPECT_EQ(asked, 2);
}

TEST(SessionEndTest, AnEndCalledOffAsksNothingMore) {
  int asked = 0;
  const SessionEnd session_end([&asked] { ++asked; });
  const std::vector<HWND> windows = TopLevelWindows();
  ASSERT_FALSE(windows.empty());
  for (const HWND window : windows) SendMessageW(window, WM_ENDSESSION, FALSE, 0);
  EXPECT_EQ(asked, 0);
}

}  // namespace
}  // namespace lullbrook
