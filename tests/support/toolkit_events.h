#pragma once

// What the toolkit's tests expect of the queue, whichever back end they try:
// events printed readably in a failure, and the windows and control events
// they open and wait for.

#include <cstdint>
#include <ostream>

#include "ui/toolkit_event.h"

namespace lullbrook {

inline void PrintTo(const ToolkitEvent& event, std::ostream* out) {
  *out << "{kind " << static_cast<int>(event.kind) << ", window " << event.window << ", number "
       << event.number << "}";
}

namespace test_windows {

constexpr WindowId kWindow{0};
constexpr WindowId kOtherWindow{1};

inline ToolkitEvent ControlEvent(int32_t control, WindowId window = kWindow) {
  return {EventKind::kControl, window, control};
}

}  // namespace test_windows
}  // namespace lullbrook
