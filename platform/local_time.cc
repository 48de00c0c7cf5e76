#include "platform/local_time.h"

#include <ctime>

namespace lullbrook {
namespace {

// Breaks `now` down in the machine's current time zone, with its
// daylight-saving rules. The zone is read afresh first, so a time zone the user
// changed while the program runs is picked up; the thread-safe breakdown alone
// would keep the one read at the first call. False only for instants outside
// the representable years.
bool BreakDownLocally(std::time_t now, std::tm& local) {
#ifdef _WIN32
  _tzset();
  return localtime_s(&local, &now) == 0;
#else
  tzset();
  return localtime_r(&now, &local) != nullptr;
#endif
}

class MachineLocalTime final : public LocalTime {
 public:
  TimeOfDay ReadTimeOfDay() override {
    std::tm local{};
    // Midnight is a safer answer than garbage.
    if (!BreakDownLocally(std::time(nullptr), local)) return {};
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
