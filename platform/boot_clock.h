#pragma once

#include <cstdint>

namespace lullbrook {

// Time as it passes, asleep included: what a timer of "so many minutes from
// now" measures, whatever the wall clock, a time zone or daylight saving does.
// The program reads the machine's clock (CLOCK_BOOTTIME); tests put a clock
// of their own in its place.
class BootClock {
 public:
  virtual ~BootClock() = default;

  // Milliseconds since a fixed moment (the machine's start); never less than
  // an earlier reading.
  virtual int64_t Milliseconds() = 0;

  static BootClock& Machine();
};

}  // namespace lullbrook
