/*
 * Registers a window class and creates a zero-sized window of it that is never shown, either
 * top-level or message-only, and stores `owner` for its procedure.
 */
#include "desktop/hidden_window_windows.h"

namespace lullbrook {

HWND OpenHiddenWindow(const wchar_t* class_name, WNDPROC procedure, HiddenWindowKind kind,
                      void* owner) {
  const HINSTANCE instance = GetModuleHandleW(nullptr);
  WNDCLASSEXW window_class{};
  window_class.cbSize = sizeof window_class;
  window_class.lpfnWndProc = procedure;
  window_class.hInstance = instance;
  window_class.lpszClassName = class_name;
  // When the class is already registered, the call succeeds and the first registration's procedure
  // stays in use.
  if (!RegisterClassExW(&window_class) && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) {
    return nullptr;
  }
  const bool top_level = kind == HiddenWindowKind::kTopLevel;
  const HWND window =
      CreateWindowExW(top_level ? WS_EX_TOOLWINDOW : 0, class_name, L"", top_level ? WS_POPUP : 0,
                      0, 0, 0, 0, top_level ? nullptr : HWND_MESSAGE, nullptr, instance, nullptr);
  // `owner` is stored only after creation, so messages sent during CreateWindowExW find zero in
  // GWLP_USERDATA.
  if (window != nullptr)
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(owner));
  return window;
}

}  // namespace lullbrook
