#pragma once

#include <cstdint>

namespace lullbrook {

// The sound rows, numbered 1..kRowCount from the top. Every number of a row
// (its four kinds of control and its sound slot) lies in a block of kRowCount
// consecutive numbers, so one number of a row turns into another by adding or
// subtracting multiples of kRowCount.
inline constexpr int32_t kRowCount = 5;
inline constexpr int32_t kRowBase = 24;

constexpr int32_t SoundChooser(int32_t row) { return kRowBase + row; }
constexpr int32_t PlayButton(int32_t row) { return kRowBase + kRowCount + row; }
constexpr int32_t StopButton(int32_t row) { return kRowBase + 2 * kRowCount + row; }
// A slot of the audio output, not a control: no control bears these numbers.
constexpr int32_t RowSound(int32_t row) { return kRowBase + 3 * kRowCount + row; }
constexpr int32_t RateSlider(int32_t row) { return kRowBase + 4 * kRowCount + row; }
constexpr int32_t VolumeSlider(int32_t row) { return kRowBase + 5 * kRowCount + row; }

// The captions under the slider columns, right after the rows' blocks.
inline constexpr int32_t kRateLabel = kRowBase + 1 + 6 * kRowCount;
inline constexpr int32_t kVolumeLabel = kRowBase + 2 + 6 * kRowCount;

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
