#include "desktop/session_end_windows.h"

namespace lullbrook {
namespace {

constexpr wchar_t kWindowClass[] = L"org.lullbrook.Lullbrook.SessionEnd";

}  // namespace

SessionEnd::SessionEnd(std::function<void()> on_end) : on_end_(std::move(on_end)) {
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  WNDCLASSEXW window_class{};
  window_class.cbSize = sizeof window_class;
  window_class.lpfnWndProc = &Answer;
  window_class.hInstance = instance;
  window_class.lpszClassName = kWindowClass;
  // Registered once a process; a window that cannot be made hears nothing,
  // and the session's end stops the program as it does any other.
  RegisterClassExW(&window_class);
  window_ = CreateWindowExW(WS_EX_TOOLWINDOW, kWindowClass, L"", WS_POPUP, 0, 0, 0, 0, nullptr,
                            nullptr, instance, nullptr);
  if (window_ != nullptr)
    SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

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
