#pragma once

#include <cstdint>

#include "ui/handles.h"

namespace lullbrook {

// What the event queue carries.
enum class EventKind {
  kControl,       // a user gesture on a control: click, selection change, slider move
  kCloseRequest,  // the close box, the window menu's Close, or the desktop's shortcut
  kTimer,         // a repeating window timer elapsed
};

// One queued event: its kind, the window it belongs to, and the number of the
// control (kControl) or timer (kTimer) that raised it; `number` is -1 for a
// close request.
struct ToolkitEvent {
  EventKind kind;
  WindowId window;
  int32_t number;

  // The control of a kControl event, the timer of a kTimer event.
  ControlId control() const { return {number}; }
  TimerId timer() const { return {number}; }

  friend bool operator==(const ToolkitEvent&, const ToolkitEvent&) = default;
};

}  // namespace lullbrook
