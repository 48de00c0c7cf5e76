#pragma once

#include <cstdint>

#include "platform/boot_clock.h"
#include "platform/local_time.h"

namespace lullbrook {

// A local clock that reads whatever the test last set, and counts readings so
// a test can tell how often the clock was asked; and the time that passes
// with it. Set moves the wall clock as time passes, so the boot clock moves by
// as much; Jump moves the wall clock alone, as a clock set by hand or
// daylight saving's change does.
class SettableLocalTime final : public LocalTime, public BootClock {
 public:
  explicit SettableLocalTime(TimeOfDay now = {}) : now_(now) {}

  TimeOfDay ReadTimeOfDay() override {
    ++readings_;
    return now_;
  }
  int64_t Milliseconds() override { return (LocalSecondOf(now_) + jumped_seconds_) * 1000; }

  void Set(TimeOfDay now) { now_ = now; }
  void Jump(TimeOfDay now) {
    jumped_seconds_ += LocalSecondOf(now_) - LocalSecondOf(now);
    now_ = now;
  }
  int readings() const { return readings_; }

 private:
  TimeOfDay now_;
  // How far the jumps have moved the wall clock against the time passed.
  int64_t jumped_seconds_ = 0;
  int readings_ = 0;
};

}  // namespace lullbrook
