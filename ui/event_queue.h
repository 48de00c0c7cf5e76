#pragma once

#include <cstdint>
#include <deque>
#include <optional>

#include "ui/toolkit_event.h"

namespace lullbrook {

// The toolkit's queue of user gestures, first in, first out. Bursts of the
// same gesture (a dragged slider, timer ticks piling up behind a long
// handler) collapse into one waiting event, since every handler reads the
// control's current state anyway.
class EventQueue {
 public:
  // Appends the event unless it equals the one waiting last; a media key's
  // is always appended.
  void Push(const ToolkitEvent& event);
  // Appends a button press, first dropping a press of the same button still
  // waiting anywhere in the queue: presses that wait together give the
  // result of one (a button's handler reads the controls as they are when it
  // runs), and the one kept comes after every gesture made before the newest
  // press. So a burst of clicks on a few buttons queues a few events, however
  // long each handler takes.
  void PushPress(const ToolkitEvent& event);
  std::optional<ToolkitEvent> Take();
  // Forgets the waiting events of a window that has been closed.
  void DropWindow(WindowId window);
  void Clear() { events_.clear(); }
  bool IsEmpty() const { return events_.empty(); }

 private:
  std::deque<ToolkitEvent> events_;
};

}  // namespace lullbrook
