#pragma once

#include <memory>
#include <string>

#include "alarm/alarm_clock.h"
#include "desktop/buses.h"
#include "desktop/suspend_inhibitor.h"
#include "rows/sound_rows.h"

namespace lullbrook {

// Keeps the computer from suspending while a row plays or the alarm is on.
class KeepAwake {
 public:
  KeepAwake(const SoundRows& rows, const AlarmClock& alarm, Buses buses);
  KeepAwake(const KeepAwake&) = delete;
  KeepAwake& operator=(const KeepAwake&) = delete;

  // Holds or lets go of the block on suspend, as the rows and the alarm now
  // stand.
  void Follow();

  // Why the computer is kept awake ("Playing sounds", "Alarm set for
  // 06:30"), empty when it need not be.
  std::string Reason() const;

 private:
  const SoundRows& rows_;
  const AlarmClock& alarm_;
  // Null where the block needs the buses and there are none.
  std::unique_ptr<SuspendInhibitor> inhibitor_;
};

}  // namespace lullbrook
