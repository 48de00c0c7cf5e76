#pragma once

#include <windows.h>

#include "ui/toolkit.h"

namespace lullbrook {

// The Win32 window behind a window or control number (a spin box's field),
// or null. Only for tests that must reach a real window to act on it as the
// user would; the program itself addresses everything by number.
HWND WindowHandle(const Toolkit& toolkit, WindowId window);
HWND ControlHandle(const Toolkit& toolkit, ControlId control);

}  // namespace lullbrook
