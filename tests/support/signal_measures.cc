/*
 * Measures one channel of 16-bit sound, split out of interleaved stereo by ChannelOf, with its
 * peak, its largest jump between neighbours, its frequency and its amplitude at a given frequency.
 * Each measure reads only its span and keeps no state, so they can be called in any order.
 */
#include "tests/support/signal_measures.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <numbers>
#include <optional>

namespace lullbrook::test_support {

std::vector<int16_t> ChannelOf(std::span<const int16_t> stereo, int channel) {
  // An odd trailing sample is dropped, since the size is halved before the copy.
  std::vector<int16_t> samples(stereo.size() / 2);
  for (size_t i = 0; i < samples.size(); ++i) samples[i] = stereo[2 * i + channel];
  return samples;
}

int32_t PeakOf(std::span<const int16_t> samples) {
  int32_t peak = 0;
  // Widening to 32 bits before abs lets -32768 give 32768.
  for (int16_t sample : samples) peak = std::max(peak, std::abs(int32_t{sample}));
  return peak;
}

int32_t LargestStepOf(std::span<const int16_t> samples) {
  int32_t step = 0;
  for (size_t i = 1; i < samples.size(); ++i) {
    step = std::max(step, std::abs(int32_t{samples[i]} - samples[i - 1]));
  }
  return step;
}

double FrequencyOf(std::span<const int16_t> samples, int32_t sample_rate) {
  std::optional<double> first;
  double last = 0.0;
  // Starting at -1 counts periods between crossings: three crossings give two periods.
  int32_t periods = -1;
  for (size_t i = 1; i < samples.size(); ++i) {
    if (samples[i - 1] < 0 && samples[i] >= 0) {
      // Linear interpolation: -100 at index 4 and 300 at index 5 put the crossing at 4 + 100/400 =
      // 4.25.
      last = (i - 1) + static_cast<double>(-samples[i - 1]) / (samples[i] - samples[i - 1]);
      if (!first) first = last;
      ++periods;
    }
  }
  if (periods < 1) return 0.0;
  // Crossings at 0, 100 and 200 give 2 periods over 200 samples, so 44100 Hz gives 441 Hz.
  return periods * sample_rate / (last - *first);
}

double AmplitudeAt(std::span<const int16_t> samples, double frequency, int32_t sample_rate) {
  const double omega = 2.0 * std::numbers::pi * frequency / sample_rate;
  double in_phase = 0.0;
  double quadrature = 0.0;
  for (size_t i = 0; i < samples.size(); ++i) {
    in_phase += samples[i] * std::cos(omega * i);
    quadrature += samples[i] * std::sin(omega * i);
  }
  // Scaling by 2/N makes a sine of amplitude A give about A.
  return 2.0 * std::hypot(in_phase, quadrature) / samples.size();
}

}  // namespace lullbrook::test_support
