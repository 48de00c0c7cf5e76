#pragma once

#include <cstdint>

namespace lullbrook {

// The hour (0..23), minute (0..59) and second (0..59) of the wall-clock time.
struct TimeOfDay {
  int32_t hour = 0;
  int32_t minute = 0;
  int32_t second = 0;
};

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
