/*
 * Holds waiting events in a deque: Push skips an event equal to the last one waiting, PushPress
 * moves a repeated press to the back, Take hands events out oldest first, and DropWindow removes a
 * closed window's events.
 */
#include "ui/event_queue.h"

#include <algorithm>

namespace lullbrook {

void EventQueue::Push(const ToolkitEvent& event) {
  // Each press of a media key counts: two Play/Pause presses play again.
  const bool counts_each = event.kind == EventKind::kMediaKey;
  if (!counts_each && !events_.empty() && events_.back() == event) return;
  events_.push_back(event);
}

void EventQueue::PushPress(const ToolkitEvent& event) {
  std::erase(events_, event);
  events_.push_back(event);
}

std::optional<ToolkitEvent> EventQueue::Take() {
  if (events_.empty()) return std::nullopt;
  ToolkitEvent event = events_.front();
  events_.pop_front();
  return event;
}

void EventQueue::DropWindow(WindowId window) {
  std::erase_if(events_, [window](const ToolkitEvent& event) { return event.window == window; });
}

}  // namespace lullbrook
