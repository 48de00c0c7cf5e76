#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "platform/boot_clock.h"
#include "platform/local_time.h"

namespace lullbrook {

class SoundRows;

// Stops the rows' sounds "so many minutes from now". Over the last
// kFadeSeconds every row fades out evenly in loudness, its volume slider left
// where it is: its level falls by the same number of decibels in every moment,
// down to kFadeEndDecibels, where nothing is left of it in 16-bit samples; at
// the end each playing row stops as its STOP would, without a click. The minutes are
// measured as time passes, asleep included (BootClock): a suspend past the end
// stops the sounds at the next tick, while a clock set forward or back, or
// daylight saving's change, neither shortens nor lengthens them. The time of
// day it shows for the end is worked out anew from the wall clock at each
// tick. The alarm is never touched.
class SleepTimer {
 public:
  // The lengths offered, in minutes, in the order offered.
  static constexpr std::array<int32_t, 5> kChoiceMinutes = {15, 30, 45, 60, 90};
  static constexpr int32_t kFadeSeconds = 30;
  // The fade's last level: a full-scale sample at 100 dB down is a third of
  // the smallest step of a 16-bit sample, so that the last second before the
  // stop already rounds to silence.
  static constexpr double kFadeEndDecibels = -100.0;

  // The fade's level with `left_ms` milliseconds to go, in decibels: 0 until
  // the fade begins, then falling in a straight line to kFadeEndDecibels at
  // the end.
  static double FadeDecibels(int64_t left_ms);

  SleepTimer(SoundRows& rows, BootClock& boot_clock);

  // Runs from `now` for `minutes`, replacing a timer that ran; a fade begun
  // by that one is undone.
  void Start(const TimeOfDay& now, int32_t minutes);
  // Stops the timer and gives the rows their full level again.
  void Cancel();
  // Runs on each clock tick with that tick's wall-clock reading: fades, or
  // stops the playing rows once the time has run out.
  void SleepTick(const TimeOfDay& now);

  // When the sounds will stop, on the wall clock of the last start or tick,
  // while the timer runs.
  std::optional<TimeOfDay> deadline() const { return deadline_; }

 private:
  SoundRows& rows_;
  BootClock& boot_clock_;
  // When the time runs out, on the boot clock.
  int64_t ends_at_ms_ = 0;
  std::optional<TimeOfDay> deadline_;
  // Whether the rows were last given a fade below their full level.
  bool fading_ = false;
};

}  // namespace lullbrook
