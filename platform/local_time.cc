#include "platform/local_time.h"

#include <ctime>

namespace lullbrook {
namespace {

class MachineLocalTime final : public LocalTime {
 public:
  TimeOfDay ReadTimeOfDay() override {
    const std::time_t now = std::time(nullptr);
    // tzset picks up a time zone the user changed while the program runs;
    // localtime_r alone would keep the one read at the first call.
    tzset();
    std::tm local{};
    // localtime_r applies the zone and its daylight-saving rules; it fails
    // only for instants outside the representable years, and then midnight
    // is a safer answer than garbage.
    if (localtime_r(&now, &local) == nullptr) return {};
    // A leap second reads as 60; the clock shows it as the minute's last.
    return {local.tm_hour, local.tm_min, local.tm_sec > 59 ? 59 : local.tm_sec};
  }
};

}  // namespace

LocalTime& LocalTime::Machine() {
  static MachineLocalTime machine;
  return machine;
}

}  // namespace lullbrook
