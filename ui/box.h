#pragma once

#include <cstdint>

namespace lullbrook {

// Where a window's inner area or a control goes, in device pixels; a
// control's x and y are from its window's inner top left corner.
struct Box {
  int32_t x;
  int32_t y;
  int32_t width;
  int32_t height;
};

}  // namespace lullbrook
