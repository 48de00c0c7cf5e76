#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "platform/local_time.h"

namespace lullbrook {

class SoundRows;

// Stops the rows' sounds at a time of day chosen as "so many minutes from
// now". Over the last kFadeSeconds every playing row fades out, its volume
// slider left where it is; at the deadline each playing row stops as its STOP
// would. The deadline is a local wall-clock time, like the alarm's: a suspend
// or a clock moved past it stops the sounds at the next tick. The alarm is
// never touched.
class SleepTimer {
 public:
  // The lengths offered, in minutes, in the order offered.
  static constexpr std::array<int32_t, 5> kChoiceMinutes = {15, 30, 45, 60, 90};
  static constexpr int32_t kFadeSeconds = 30;

  explicit SleepTimer(SoundRows& rows);

  // Runs from `now` for `minutes`, replacing a timer that ran; a fade begun
  // by that one is undone.
  void Start(const TimeOfDay& now, int32_t minutes);
  // Stops the timer and gives the playing rows their sliders' volumes again.
  void Cancel();
  // Runs on each clock tick with that tick's reading: fades, or stops the
  // playing rows once the deadline has come.
  void SleepTick(const TimeOfDay& now);

  // When the sounds will stop, while the timer runs.
  std::optional<TimeOfDay> deadline() const { return deadline_; }

 private:
  SoundRows& rows_;
  std::optional<TimeOfDay> deadline_;
  // The share of the sliders' volumes the playing rows were last given.
  double share_ = 1.0;
};

}  // namespace lullbrook
