#pragma once

#include <cstdint>
#include <span>

namespace lullbrook {

// What a listener makes of a stretch of mono samples: how loud it gets, which
// tone it carries, and how it switches between sound and silence.
struct HeardSound {
  int32_t peak = 0;
  // The frequency of the tone heard, from the median period of its waves.
  double tone_hz = 0.0;
  // Silence-to-sound changes, and the mean time between them in seconds (0
  // with fewer than two).
  int32_t onsets = 0;
  double onset_period_seconds = 0.0;
  // The share of the stretch in which sound is heard.
  double sounding_fraction = 0.0;
  // The longest run of windows in which nothing passes the threshold.
  double longest_quiet_seconds = 0.0;
};

// Looks at the samples in windows of 5 ms; a window whose peak passes
// `threshold` is sounding.
HeardSound Listen(std::span<const int16_t> mono, int32_t sample_rate, int32_t threshold = 1000);

}  // namespace lullbrook
