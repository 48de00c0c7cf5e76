#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "platform/boot_clock.h"
#include "platform/local_time.h"

namespace lullbrook {

class SoundRows;

// Stops the rows' sounds "so many minutes from now". Over the last
// kFadeSeconds every playing row fades out, its volume slider left where it
// is; at the end each playing row stops as its STOP would. The minutes are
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

  SleepTimer(SoundRows& rows, BootClock& boot_clock);

  // Runs from `now` for `minutes`, replacing a timer that ran; a fade begun
  // by that one is undone.
  void Start(const TimeOfDay& now, int32_t minutes);
  // Stops the timer and gives the playing rows their sliders' volumes again.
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
  // The share of the sliders' volumes the playing rows were last given.
  double share_ = 1.0;
};

}  // namespace lullbrook
