#pragma once

#include "platform/typed_id.h"

namespace lullbrook {

// The numbers by which the program names the toolkit's windows, controls,
// pictures, fonts and timers.
using WindowId = Id<struct WindowTag>;
using ControlId = Id<struct ControlTag>;
using PictureId = Id<struct PictureTag>;
using FontId = Id<struct FontTag>;
using TimerId = Id<struct TimerTag>;

}  // namespace lullbrook
