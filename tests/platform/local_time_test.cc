#include "platform/local_time.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <ctime>
#include <optional>
#include <string>
#include <utility>

namespace lullbrook {
namespace {

int32_t SecondOfDay(const TimeOfDay& time) {
  return time.hour * 3600 + time.minute * 60 + time.second;
}

// Sets the environment's TZ, or takes it out for an empty `zone`.
void SetTimeZoneVariable(const char* zone) {
#ifdef _WIN32
  _putenv_s("TZ", zone);
#else
  if (*zone == '\0') {
    unsetenv("TZ");
  } else {
    setenv("TZ", zone, 1);
  }
#endif
}

// Sets TZ for the duration of a test and puts the old value back after it.
class ScopedTimeZone {
 public:
  ScopedTimeZone() {
    if (const char* old = std::getenv("TZ")) old_ = old;
  }
  ~ScopedTimeZone() { SetTimeZoneVariable(old_ ? old_->c_str() : ""); }
  void Set(const char* zone) { SetTimeZoneVariable(zone); }

 private:
  std::optional<std::string> old_;
};

// The machine's clock, read in zones with a known offset from UTC, lands on
// the UTC second of the day shifted by that offset. The zone is changed while
// the program runs, as a user changing the time zone would. The zones' names
// have three letters, the only names Windows' C runtime reads.
TEST(MachineLocalTimeTest, FollowsTheTimeZoneInForceAtEachReading) {
  ScopedTimeZone zone;
  const struct {
    const char* tz;
    int32_t east_of_utc_seconds;
  } cases[] = {{"UTC0", 0}, {"IST-5:30", 19800}, {"SST11", -39600}, {"UTC0", 0}};
  for (const auto& c : cases) {
    zone.Set(c.tz);
    const std::time_t before = std::time(nullptr);
    const int32_t local = SecondOfDay(LocalTime::Machine().ReadTimeOfDay());
    const std::time_t after = std::time(nullptr);
    auto expected = [&](std::time_t utc) {
      return static_cast<int32_t>(((utc + c.east_of_utc_seconds) % 86400 + 86400) % 86400);
    };
    EXPECT_TRUE(local == expected(before) || local == expected(after))
        << c.tz << ": read " << local << ", expected " << expected(before);
  }
}

// The day counts local midnights: in a zone far east of UTC it is often a day
// ahead of UTC's, far west a day behind, and it turns at the local midnight.
TEST(MachineLocalTimeTest, CountsLocalCalendarDaysSince1970) {
  ScopedTimeZone zone;
  for (const auto& [tz, east_of_utc_seconds] :
       {std::pair{"UTC0", 0}, {"LIT-14", 50400}, {"BIT12", -43200}}) {
    zone.Set(tz);
    const std::time_t before = std::time(nullptr);
    const TimeOfDay now = LocalTime::Machine().ReadTimeOfDay();
    const std::time_t after = std::time(nullptr);
    const auto expected = [&](std::time_t utc) {
      return static_cast<int32_t>((utc + east_of_utc_seconds) / 86400);
    };
    EXPECT_TRUE(now.day == expected(before) || now.day == expected(after))
        << tz << ": day " << now.day << ", expected " << expected(before);
  }
}

TEST(MachineLocalTimeTest, ReadsNumbersInRange) {
  const TimeOfDay now = LocalTime::Machine().ReadTimeOfDay();
  EXPECT_GE(now.hour, 0);
  EXPECT_LE(now.hour, 23);
  EXPECT_GE(now.minute, 0);
  EXPECT_LE(now.minute, 59);
  EXPECT_GE(now.second, 0);
  EXPECT_LE(now.second, 59);
}

}  // namespace
}  // namespace lullbrook
