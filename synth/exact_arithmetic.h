#pragma once

#include <cmath>
#include <cstdint>

#ifdef __SSE2__
#include <emmintrin.h>
#endif

namespace lullbrook {

// Rounds to the nearest integer with ties to the even neighbour (437.5 gives
// 438, 2.5 gives 2). Both ways follow the current rounding mode, which the
// program never changes from round-to-nearest-even. On x86 the conversion
// instruction is used directly: lrint would be a library call per sample,
// since it may set errno.
inline int32_t RoundToEven(double value) {
#ifdef __SSE2__
  return _mm_cvtsd_si32(_mm_set_sd(value));
#else
  return static_cast<int32_t>(std::lrint(value));
#endif
}

}  // namespace lullbrook
