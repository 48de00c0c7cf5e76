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

// Days from 1970-01-01 to the given date of the proleptic Gregorian calendar
// (Howard Hinnant's days_from_civil).
int32_t DaysSinceEpoch(int32_t year, int32_t month, int32_t day_of_month) {
  year -= month <= 2 ? 1 : 0;
  const int32_t era = (year >= 0 ? year : year - 399) / 400;
  const int32_t year_of_era = year - era * 400;
  const int32_t day_of_year = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day_of_month - 1;
  const int32_t day_of_era = year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
  return era * 146097 + day_of_era - 719468;
}

class MachineLocalTime final : public LocalTime {
 public:
  TimeOfDay ReadTimeOfDay() override {
    std::tm local{};
    // Midnight is a safer answer than garbage.
    if (!BreakDownLocally(std::time(nullptr), local)) return {};
    // A leap second reads as 60; the clock shows it as the minute's last.
    return {local.tm_hour, local.tm_min, local.tm_sec > 59 ? 59 : local.tm_sec,
            DaysSinceEpoch(local.tm_year + 1900, local.tm_mon + 1, local.tm_mday)};
  }
};

}  // namespace

int64_t InstantOfLocal(const TimeOfDay& local) {
  std::tm broken{};
  // mktime carries days past the month's end into later months and years.
  broken.tm_year = 70;
  broken.tm_mday = 1 + local.day;
  broken.tm_hour = local.hour;
  broken.tm_min = local.minute;
  broken.tm_sec = local.second;
  broken.tm_isdst = -1;  // whatever the rules say for that day
#ifndef _WIN32
  tzset();
#endif
  return static_cast<int64_t>(std::mktime(&broken));
}

LocalTime& LocalTime::Machine() {
  static MachineLocalTime machine;
  return machine;
}

}  // namespace lullbrook
