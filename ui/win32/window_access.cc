/*
 * Lets tests reach the Win32 handles behind window and control numbers, reading the toolkit's
 * state directly through ToolkitInternals.
 */
#include "ui/win32/window_access.h"

#include "ui/win32/toolkit_state.h"

namespace lullbrook {

class ToolkitInternals {
 public:
  static const Toolkit::State& Of(const Toolkit& toolkit) { return *toolkit.state_; }
};

HWND WindowHandle(const Toolkit& toolkit, WindowId window) {
  return ToolkitInternals::Of(toolkit).WindowHandle(window);
}

HWND ControlHandle(const Toolkit& toolkit, ControlId control) {
  const auto& controls = ToolkitInternals::Of(toolkit).controls;
  auto found = controls.find(control);
  // A spin box yields its field, not its arrows; an unknown number yields null instead of tripping
  // the assertion in Named.
  return found == controls.end() ? nullptr : found->second.handle;
}

}  // namespace lullbrook
