/*
 * Reads the local time once per tick and compares its clock text with what ClockText shows; the
 * alarm steps only when the second shown changes, and ClockText is rewritten after that.
 */
#include "alarm/clock_display.h"

#include <string>

#include "alarm/alarm_clock.h"
#include "alarm/clock_string.h"
#include "ui/toolkit.h"

namespace lullbrook {

ClockDisplay::ClockDisplay(Toolkit& toolkit, LocalTime& local_time, AlarmClock& alarm,
                           ControlId clock_text)
    : toolkit_(toolkit), local_time_(local_time), alarm_(alarm), clock_text_(clock_text) {}

TimeOfDay ClockDisplay::ClockTick() {
  const TimeOfDay now = local_time_.ReadTimeOfDay();
  const std::string new_text = ClockStringOf(now);
  const std::string shown = toolkit_.ControlText(clock_text_);
  if (new_text == shown) return now;
  // This comes before SetControlText because the alarm still needs the old text as `shown` to
  // notice a clock set back.
  alarm_.AlarmTick(new_text, shown, now.day);
  toolkit_.SetControlText(clock_text_, new_text);
  return now;
}

}  // namespace lullbrook
