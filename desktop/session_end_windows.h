#pragma once

#include <windows.h>

#include <functional>

namespace lullbrook {

// Hears the end of the user's Windows session (signing out, shutting down,
// restarting), which Windows tells every top-level window, hidden ones too:
// this keeps a hidden one of its own on the thread that makes it. When the
// session is about to end (WM_QUERYENDSESSION) it lets it end and runs
// `on_end`, for the program to end the way it does on a close request; and
// again should the program still run when the session does end
// (WM_ENDSESSION). Both come from that thread's message loop. Windows may
// stop the program once the second has been answered.
class SessionEnd {
 public:
  explicit SessionEnd(std::function<void()> on_end);
  ~SessionEnd();
  SessionEnd(const SessionEnd&) = delete;
  SessionEnd& operator=(const SessionEnd&) = delete;

 private:
  static LRESULT CALLBACK Answer(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

  std::function<void()> on_end_;
  HWND window_ = nullptr;
};

}  // namespace lullbrook
