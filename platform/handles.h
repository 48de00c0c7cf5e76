#pragma once

#include <compare>
#include <cstdint>

namespace lullbrook {

// A number that names one kind of thing (a window, a control, a picture, a
// font, a timer or a sound slot); the kinds do not mix, so passing a control
// where a slot is wanted does not compile.
template <typename Tag>
struct Id {
  int32_t value;
  friend auto operator<=>(Id, Id) = default;
  // Written as its bare number, in logs and test messages.
  template <typename Stream>
  friend Stream& operator<<(Stream& out, Id id) {
    return out << id.value;
  }
};

using WindowId = Id<struct WindowTag>;
using ControlId = Id<struct ControlTag>;
using PictureId = Id<struct PictureTag>;
using FontId = Id<struct FontTag>;
using TimerId = Id<struct TimerTag>;
using SlotId = Id<struct SlotTag>;

// Where a window's inner area or a control goes, in device pixels; a
// control's x and y are from its window's inner top left corner.
struct Box {
  int32_t x;
  int32_t y;
  int32_t width;
  int32_t height;
};

}  // namespace lullbrook
