#pragma once

#include "platform/local_time.h"
#include "ui/handles.h"

namespace lullbrook {

class AlarmClock;
class Toolkit;

// Keeps ClockText showing the local time. ClockText's own text is the clock's
// only memory of the second shown last, and the alarm steps exactly when that
// text changes.
class ClockDisplay {
 public:
  // `clock_text` is the static text that shows the time.
  ClockDisplay(Toolkit& toolkit, LocalTime& local_time, AlarmClock& alarm, ControlId clock_text);

  // Runs for each ClockTimer event, five times a second: when the second
  // shown has changed, the alarm steps with the new and the old text, then
  // ClockText shows the new one. Other ticks write nothing. Answers the
  // tick's one reading of the local time, for whatever else steps with it.
  TimeOfDay ClockTick();

 private:
  Toolkit& toolkit_;
  LocalTime& local_time_;
  AlarmClock& alarm_;
  ControlId clock_text_;
};

}  // namespace lullbrook
