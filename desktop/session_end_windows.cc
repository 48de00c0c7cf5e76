#include "desktop/session_end_windows.h"

#include "desktop/hidden_window_windows.h"

namespace lullbrook {
namespace {

constexpr wchar_t kWindowClass[] = L"org.lullbrook.Lullbrook.SessionEnd";

}  // namespace

// A window that cannot be made hears nothing, and the session's end stops the
// program as it does any other.
SessionEnd::SessionEnd(std::function<void()> on_end)
    : on_end_(std::move(on_end)),
      window_(OpenHiddenWindow(kWindowClass, &Answer, HiddenWindowKind::kTopLevel, this)) {}

SessionEnd::~SessionEnd() {
  if (window_ != nullptr) DestroyWindow(window_);
}

LRESULT CALLBACK SessionEnd::Answer(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  auto* session_end = reinterpret_cast<SessionEnd*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  const bool ends = message == WM_QUERYENDSESSION || (message == WM_ENDSESSION && wparam);
  if (!ends || session_end == nullptr) return DefWindowProcW(window, message, wparam, lparam);
  session_end->on_end_();
  return message == WM_QUERYENDSESSION ? TRUE : 0;
}

}  // namespace lullbrook
