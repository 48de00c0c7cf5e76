#include "audio/peak_limiter.h"

#include <algorithm>
#include <cmath>

namespace lullbrook {
namespace {

// After a peak the gain climbs back towards 1 with a time constant of 40 ms
// at 44100 frames a second: slow enough that a low tone's next peaks meet an
// almost steady gain, quick enough to give the level back soon after.
constexpr double kReleasePerFrame = 1.0 / (0.040 * 44100);
// A gain this close to 1 (0.001 dB) is 1, so the rows return to exactly
// their level.
constexpr double kUnityShortfall = 1e-4;
constexpr int32_t kLookAhead = PeakLimiter::kLookAheadFrames;

}  // namespace

double PeakLimiter::GainAllowed(const float* rows, const float* beep, double reserve) {
  double allowed = 1.0;
  const double room_left = std::max(kCeiling - reserve, 0.0);
  for (int32_t channel = 0; channel < 2; ++channel) {
    const double row = rows[channel];
    if (std::abs(row) > room_left) allowed = std::min(allowed, room_left / std::abs(row));
    const double sum = row + beep[channel];
    if (std::abs(sum) <= kCeiling || row == 0.0) continue;
    // The gain at which the rows, beside the beep, reach the ceiling on the
    // side they push towards.
    const double room = row > 0.0 ? kCeiling - beep[channel] : kCeiling + beep[channel];
    allowed = std::min(allowed, std::clamp(room / std::abs(row), 0.0, 1.0));
  }
  return allowed;
}

double PeakLimiter::WindowMinimum(double allowed) {
  while (queue_size_ > 0 &&
         minimum_queue_[(queue_front_ + queue_size_ - 1) % kLookAhead].gain >= allowed) {
    --queue_size_;
  }
  minimum_queue_[(queue_front_ + queue_size_) % kLookAhead] = {frame_, allowed};
  ++queue_size_;
  if (minimum_queue_[queue_front_].frame <= frame_ - kLookAhead) {
    queue_front_ = (queue_front_ + 1) % kLookAhead;
    --queue_size_;
  }
  return minimum_queue_[queue_front_].gain;
}

// The least gain of the window holds at once and climbs back slowly; the
// applied gain is its average over the last kLookAheadFrames frames. Every
// value averaged for the frame leaving the delay already looked ahead as far
// as that frame, so the average never exceeds what that frame allows.
double PeakLimiter::NextGain(double allowed) {
  held_ = std::min(WindowMinimum(allowed), held_ + (1.0 - held_) * kReleasePerFrame);
  if (1.0 - held_ < kUnityShortfall) held_ = 1.0;
  double& shortfall = shortfalls_[frame_ % kLookAhead];
  shortfall_sum_ -= shortfall;
  shortfalls_above_zero_ -= shortfall > 0.0;
  shortfall = 1.0 - held_;
  shortfall_sum_ += shortfall;
  shortfalls_above_zero_ += shortfall > 0.0;
  ++frame_;
  if (shortfalls_above_zero_ == 0) {
    // Exactly 1, whatever rounding the running sum gathered.
    shortfall_sum_ = 0.0;
    return 1.0;
  }
  return 1.0 - shortfall_sum_ / kLookAhead;
}

void PeakLimiter::Process(std::span<float> rows, std::span<float> beep, double reserve) {
  const size_t frames = std::min(rows.size(), beep.size()) / 2;
  const double room_left = std::max(kCeiling - reserve, 0.0);
  for (size_t i = 0; i < frames; ++i) {
    float* row = &rows[2 * i];
    float* bip = &beep[2 * i];
    const double gain = NextGain(GainAllowed(row, bip, reserve));
    // The frame that entered kLookAheadFrames - 1 frames ago leaves now.
    const size_t in = 2 * static_cast<size_t>((frame_ - 1) % kLookAhead);
    const size_t out = 2 * static_cast<size_t>(frame_ % kLookAhead);
    for (int32_t channel = 0; channel < 2; ++channel) {
      rows_delay_[in + channel] = row[channel];
      beep_delay_[in + channel] = bip[channel];
      const double leaving_beep = beep_delay_[out + channel];
      // Rounding in the average may not push the sum past the ceiling.
      const double limited = std::clamp(rows_delay_[out + channel] * gain, -room_left, room_left);
      row[channel] = static_cast<float>(
          std::min(std::max(limited, -kCeiling - leaving_beep), kCeiling - leaving_beep));
      bip[channel] = static_cast<float>(leaving_beep);
    }
  }
}

}  // namespace lullbrook
