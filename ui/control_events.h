#pragma once

// The events a control raises, worked out the same way by each back end from
// its table of controls: a map from ControlId to entries that name their
// `window`.

#include <functional>
#include <map>
#include <optional>

#include "ui/toolkit.h"

namespace lullbrook {

// The event `control` raises, on the window that holds it; nothing for a
// number that names no control of `controls`.
template <typename Controls>
std::optional<ToolkitEvent> ControlEventIn(const Controls& controls, ControlId control) {
  auto found = controls.find(control);
  if (found == controls.end()) return std::nullopt;
  return ToolkitEvent{EventKind::kControl, found->second.window, control.value};
}

// A picture view's click, or its keys or action: its event through `raise`,
// then its handler in `handlers`, if it has one.
template <typename Controls>
void ActivateControl(const Controls& controls,
                     const std::map<ControlId, std::function<void()>>& handlers, ControlId control,
                     const std::function<void(const ToolkitEvent&)>& raise) {
  const std::optional<ToolkitEvent> event = ControlEventIn(controls, control);
  if (!event) return;
  // Copied first: the handler may close the window that holds the view.
  auto handler = handlers.find(control);
  const std::function<void()> run =
      handler != handlers.end() ? handler->second : std::function<void()>();
  raise(*event);
  if (run) run();
}

}  // namespace lullbrook
