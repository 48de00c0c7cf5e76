#pragma once

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace lullbrook {

// What a listener makes of a stretch of mono samples: how loud it gets, which
// tone it carries, and how it switches between sound and silence.
struct HeardSound {
  int32_t peak = 0;
  // The frequency of the tone heard, from the median period of its waves.
  double tone_hz = 0.0;
  // Silence-to-sound changes.
  int32_t onsets = 0;
  // How often the sound repeats its switching between sound and silence, from
  // the autocorrelation of the sounding windows; 0 where it does not repeat.
  // A dropout or a missed switch hardly moves it, where it would move a count
  // of the switches.
  double repeat_period_seconds = 0.0;
  // The median lengths of the sounding stretches and of the quiet ones between
  // them, each whole within the samples (0 where there is none).
  double median_sound_seconds = 0.0;
  double median_quiet_seconds = 0.0;
  // The share of the stretch in which sound is heard.
  double sounding_fraction = 0.0;
  // The longest run of windows in which nothing passes the threshold.
  double longest_quiet_seconds = 0.0;
};

// Looks at the samples in windows of 5 ms; a window whose peak passes
// `threshold` is sounding.
HeardSound Listen(std::span<const int16_t> mono, int32_t sample_rate, int32_t threshold = 1000);

// A run of exact zeros with sound on both sides. A sound server fills what a
// late client did not deliver in time with zeros, so a busy machine leaves
// these in a recording of a steady sound.
struct ZeroRun {
  size_t start = 0;
  size_t length = 0;
};

// The runs of at least a millisecond of exact zeros inside `mono`.
std::vector<ZeroRun> ZeroRunsInside(std::span<const int16_t> mono, int32_t sample_rate);

// The dropouts inside `mono`: its runs of exact zeros, and its runs of 5 ms
// windows none of whose samples passes `quiet_peak` with sound on both sides,
// which is what pipewire-pulse makes of a late delivery once it resamples;
// in order, overlaps joined.
std::vector<ZeroRun> DropoutsInside(std::span<const int16_t> mono, int32_t sample_rate,
                                    int32_t quiet_peak);

// A steady tone measured over the pieces of a recording between `dropouts`,
// each piece weighted by its length, so that the gaps neither stretch the
// waves nor dilute the level.
struct HeardTone {
  // From the zero crossings, interpolated between samples.
  double hz = 0.0;
  // The amplitude of the component at the expected frequency.
  double level = 0.0;
};
HeardTone ListenToTone(std::span<const int16_t> mono, int32_t sample_rate, double expected_hz,
                       const std::vector<ZeroRun>& dropouts);

}  // namespace lullbrook
