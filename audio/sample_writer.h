#pragma once

#include <cstdint>
#include <functional>
#include <span>

namespace lullbrook {

// Writes a sound's mono samples into the room it is given; the number it
// wrote.
using SampleWriter = std::function<int32_t(std::span<int16_t> room)>;

}  // namespace lullbrook
