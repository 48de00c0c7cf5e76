#pragma once

#include <cmath>
#include <cstdint>

namespace lullbrook {

// Rounds to the nearest integer with ties to the even neighbour (437.5 gives
// 438, 2.5 gives 2). lrint follows the current rounding mode, which the
// program never changes from round-to-nearest-even.
inline int32_t RoundToEven(double value) { return static_cast<int32_t>(std::lrint(value)); }

}  // namespace lullbrook
