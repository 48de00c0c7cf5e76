#pragma once

#include "platform/local_time.h"

namespace lullbrook {

// A local clock that reads whatever the test last set, and counts readings so
// a test can tell how often the clock was asked.
class SettableLocalTime final : public LocalTime {
 public:
  explicit SettableLocalTime(TimeOfDay now = {}) : now_(now) {}

  TimeOfDay ReadTimeOfDay() override {
    ++readings_;
    return now_;
  }

  void Set(TimeOfDay now) { now_ = now; }
  int readings() const { return readings_; }

 private:
  TimeOfDay now_;
  int readings_ = 0;
};

}  // namespace lullbrook
