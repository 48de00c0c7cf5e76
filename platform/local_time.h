#pragma once

#include <cstdint>

namespace lullbrook {

// The hour (0..23), minute (0..59) and second (0..59) of the wall-clock time,
// and the local calendar day it falls on.
struct TimeOfDay {
  int32_t hour = 0;
  int32_t minute = 0;
  int32_t second = 0;
  // Local calendar days since 1970-01-01. The time of day alone cannot tell a
  // night slept through (23:00, then 07:00 the next day) from a clock set
  // back; the day can.
  int32_t day = 0;
};

// Seconds since the local midnight of day 0: later local wall-clock times
// have larger numbers, whatever the days between them.
constexpr int64_t LocalSecondOf(const TimeOfDay& time) {
  return ((int64_t{time.day} * 24 + time.hour) * 60 + time.minute) * 60 + time.second;
}

// The instant, in seconds since 1970-01-01 00:00 UTC, at which the machine's
// local wall clock shows `local`, by its time zone and daylight-saving rules.
// A time the clock skips (the hour lost in spring) is read as that time on
// the clock before the jump, which is the same moment as that many minutes
// after the jump on the clock after it; a time the clock shows twice (the
// hour repeated in autumn) is read as whichever the C library picks.
int64_t InstantOfLocal(const TimeOfDay& local);

// The one place the clock and the alarm learn the local time of day, with the
// machine's time zone and daylight-saving rules applied. The program reads the
// machine's clock; tests put a clock of their own in its place.
class LocalTime {
 public:
  virtual ~LocalTime() = default;

  // One reading: hour, minute and second all come from the same instant.
  virtual TimeOfDay ReadTimeOfDay() = 0;

  // The machine's wall clock in its local time zone.
  static LocalTime& Machine();
};

}  // namespace lullbrook
