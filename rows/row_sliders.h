#pragma once

#include <cstdint>

namespace lullbrook {

// RateSlider positions are hundreds of samples per second: 441 plays a sound
// at the 44100 per second it was written at.
inline constexpr int32_t kRateMinimum = 1;
inline constexpr int32_t kRateMaximum = 1000;
inline constexpr int32_t kRateStart = 441;
inline constexpr int32_t kRateStep = 100;
constexpr int32_t SamplesPerSecondAt(int32_t rate_position) { return rate_position * kRateStep; }
inline constexpr int32_t kVolumeMinimum = 1;
inline constexpr int32_t kVolumeMaximum = 100;
inline constexpr int32_t kVolumeStart = 100;

}  // namespace lullbrook
