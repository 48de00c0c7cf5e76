#pragma once

#include <array>
#include <cstdint>
#include <span>

namespace lullbrook {

// The last stage of the mix: the rows' sum and the alarm's beep, stereo
// frames of floats where 1 is full scale, are delayed by a few frames and
// the rows turned down, as far and as long as needed, wherever rows and beep
// together would pass the ceiling. Below the ceiling the rows' gain is
// exactly 1, so every written level holds; the beep is never turned down.
// The delay lets the gain start falling before a loud onset arrives.
class PeakLimiter {
 public:
  // Just below full scale (32767 of 32768 as a 16-bit sample): a 440 Hz row
  // at volume 100 (28000) with a brown row at volume 10 (peaks about 3,200)
  // passes untouched.
  static constexpr double kCeiling = 32100.0 / 32768.0;
  // How far ahead the gain looks, and so how long the sound is delayed and a
  // fall of the gain lasts (1.45 ms at 44100 frames a second).
  static constexpr int32_t kLookAheadFrames = 64;

  // Limits `rows` in place and delays `beep` alike; both hold interleaved
  // stereo frames, the same number of frames each. `reserve` (0 to 1) is
  // kept free below the ceiling for the beep at every frame, whatever its
  // samples: the sound server adds the two streams, and cannot be relied on
  // to add them sample for sample as they were mixed.
  void Process(std::span<float> rows, std::span<float> beep, double reserve = 0.0);

 private:
  // The largest gain for the rows that keeps this frame below the ceiling.
  static double GainAllowed(const float* rows, const float* beep, double reserve);
  // Takes one frame's allowed gain; the gain for the frame leaving the delay.
  double NextGain(double allowed);
  // The least allowed gain of the last kLookAheadFrames frames.
  double WindowMinimum(double allowed);

  // Frames waiting in the delay, interleaved stereo.
  std::array<float, 2 * kLookAheadFrames> rows_delay_{};
  std::array<float, 2 * kLookAheadFrames> beep_delay_{};
  // Allowed gains still in the look-ahead window, with the count of frames at
  // which each was taken, kept rising from front to back.
  struct Allowed {
    int64_t frame;
    double gain;
  };
  std::array<Allowed, kLookAheadFrames> minimum_queue_{};
  int32_t queue_front_ = 0;
  int32_t queue_size_ = 0;
  // The held gain after its release, and the last kLookAheadFrames of it as
  // shortfalls below 1, averaged into the applied gain.
  double held_ = 1.0;
  std::array<double, kLookAheadFrames> shortfalls_{};
  double shortfall_sum_ = 0.0;
  int32_t shortfalls_above_zero_ = 0;
  int64_t frame_ = 0;
};

}  // namespace lullbrook
