#pragma once

#include <windows.h>

namespace lullbrook {

// Where a hidden window of the program's own sits.
enum class HiddenWindowKind {
  // Message-only (HWND_MESSAGE): found by its class, and sent messages.
  kMessageOnly,
  // Top-level but never shown: it alone hears what Windows tells every
  // top-level window, as the session's end.
  kTopLevel,
};

// Opens a window of class `class_name`, which `procedure` answers, registered
// the first time a process asks for it, with `owner` as its GWLP_USERDATA for
// the procedure to find. Nothing when it cannot be made.
HWND OpenHiddenWindow(const wchar_t* class_name, WNDPROC procedure, HiddenWindowKind kind,
                      void* owner);

}  // namespace lullbrook
