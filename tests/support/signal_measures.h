#pragma once

#include <cstdint>
#include <span>
#include <vector>

namespace lullbrook::test_support {

// Measures of one channel of rendered or recorded 16-bit sound.

// One channel of interleaved stereo frames: 0 is the left, 1 the right.
std::vector<int16_t> ChannelOf(std::span<const int16_t> stereo, int channel);
int32_t PeakOf(std::span<const int16_t> samples);
// The largest difference between neighbouring samples: a click or a gap in a
// smooth tone shows as a step far above the tone's own slope.
int32_t LargestStepOf(std::span<const int16_t> samples);
// Frequency in Hz from the rising zero crossings, interpolated between samples.
double FrequencyOf(std::span<const int16_t> samples, int32_t sample_rate);
// Amplitude of the component at `frequency`, from one bin of a discrete
// Fourier transform; exact over whole periods, close over many.
double AmplitudeAt(std::span<const int16_t> samples, double frequency, int32_t sample_rate);

}  // namespace lullbrook::test_support
