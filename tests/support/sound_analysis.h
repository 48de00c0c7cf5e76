#pragma once

// Small measurements of rendered or recorded sound, shared by the offscreen
// tests (loopback mixer) and the end-to-end checker (recording of the sound
// server).

#include <cmath>
#include <cstdint>
#include <numbers>
#include <span>
#include <vector>

namespace lullbrook::sound_analysis {

// The left channel of interleaved stereo frames, as doubles.
inline std::vector<double> LeftChannel(std::span<const int16_t> stereo) {
  std::vector<double> left;
  left.reserve(stereo.size() / 2);
  for (size_t i = 0; i + 1 < stereo.size(); i += 2) left.push_back(stereo[i]);
  return left;
}

inline double Rms(std::span<const double> samples) {
  if (samples.empty()) return 0.0;
  double sum = 0.0;
  for (double s : samples) sum += s * s;
  return std::sqrt(sum / static_cast<double>(samples.size()));
}

// The amplitude of one frequency's component (a single-bin Fourier sum with a
// Hann window, scaled so a pure sine of amplitude A gives about A).
inline double AmplitudeAt(std::span<const double> samples, double rate, double frequency) {
  const double n = static_cast<double>(samples.size());
  double re = 0.0;
  double im = 0.0;
  double window_sum = 0.0;
  for (size_t i = 0; i < samples.size(); ++i) {
    const double w = 0.5 - 0.5 * std::cos(2.0 * std::numbers::pi * static_cast<double>(i) / n);
    const double phase = 2.0 * std::numbers::pi * frequency * static_cast<double>(i) / rate;
    re += w * samples[i] * std::cos(phase);
    im += w * samples[i] * std::sin(phase);
    window_sum += w;
  }
  return 2.0 * std::hypot(re, im) / window_sum;
}

// The frequency of a single tone, from the spacing of its rising zero
// crossings (interpolated between samples); 0 when fewer than two.
inline double ToneFrequency(std::span<const double> samples, double rate) {
  double first = -1.0;
  double last = -1.0;
  int periods = -1;
  for (size_t i = 1; i < samples.size(); ++i) {
    if (samples[i - 1] < 0.0 && samples[i] >= 0.0) {
      const double at = static_cast<double>(i - 1) + samples[i - 1] / (samples[i - 1] - samples[i]);
      if (first < 0.0) first = at;
      last = at;
      ++periods;
    }
  }
  return periods < 1 ? 0.0 : periods * rate / (last - first);
}

}  // namespace lullbrook::sound_analysis
