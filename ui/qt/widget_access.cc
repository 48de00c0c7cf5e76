/*
 * ToolkitInternals reads the toolkit's state_ so that these two lookups can ask the State's maps;
 * either gives null for a number that names nothing open.
 */
#include "ui/qt/widget_access.h"

#include "ui/qt/toolkit_state.h"

namespace lullbrook {

class ToolkitInternals {
 public:
  static const Toolkit::State& Of(const Toolkit& toolkit) { return *toolkit.state_; }
};

QWidget* WindowWidget(const Toolkit& toolkit, WindowId window) {
  return ToolkitInternals::Of(toolkit).WindowWidget(window);
}

QWidget* ControlWidget(const Toolkit& toolkit, ControlId control) {
  return ToolkitInternals::Of(toolkit).ControlWidget(control);
}

}  // namespace lullbrook
