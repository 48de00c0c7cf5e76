/*
 * Checks WhereKeptAlarmStands and InstantOfLocal in Berlin's time zone. InstantOn turns a
 * wall-clock date and time into a day count since 1970 and hands it to InstantOfLocal. The fixture
 * sets TZ around each test so the zone's daylight-saving changes apply. The cases show that an
 * alarm stands as just due from its own second up to exactly one hour of real time later.
 */
#include "alarm/kept_alarm.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <ctime>
#include <string>

#include "platform/local_time.h"

namespace lullbrook {
namespace {

using std::chrono::day;
using std::chrono::month;
using std::chrono::year;

// Berlin's clocks: 2026-03-29 02:00 CET jumps to 03:00 CEST, 2026-10-25
// 03:00 CEST falls back to 02:00 CET.
constexpr char kZone[] = "Europe/Berlin";

// A local wall-clock time of a date, as the clock shows it.
struct WallClock {
  // Month and day are 1-based calendar numbers; the time is as the clock shows it, and one case
  // names a time the spring change skips.
  int32_t year, month, day, hour, minute, second;
};

int32_t LocalDayOf(const WallClock& clock) {
  // The date comes from the civil calendar, so 1970-01-02 gives day 1.
  const std::chrono::sys_days date = year{clock.year} / month{static_cast<unsigned>(clock.month)} /
                                     day{static_cast<unsigned>(clock.day)};
  return static_cast<int32_t>(date.time_since_epoch().count());
}

int64_t InstantOn(const WallClock& clock) {
  // The day count is of the calendar date alone, with no zone offset; InstantOfLocal is left to
  // apply the offset.
  return InstantOfLocal({clock.hour, clock.minute, clock.second, LocalDayOf(clock)});
}

// Runs each test in Berlin's time zone, and puts the machine's back after.
class InBerlin : public testing::Test {
 protected:
  void SetUp() override {
    // The machine's TZ is saved so TearDown can restore it; if TZ was unset, it is unset again
    // afterwards rather than left as Berlin.
    if (const char* zone = std::getenv("TZ")) saved_ = zone;
    setenv("TZ", kZone, 1);
    // tzset makes the C library re-read TZ; without it, local-time conversions could keep the zone
    // they loaded earlier.
    tzset();
  }
  void TearDown() override {
    if (saved_) {
      setenv("TZ", saved_->c_str(), 1);
    } else {
      unsetenv("TZ");
    }
    tzset();
  }

 private:
  std::optional<std::string> saved_;
};

using KeptAlarmTimeTest = InBerlin;

TEST_F(KeptAlarmTimeTest, RingsAnAlarmThatFellDueWithinTheLastHourOfRealTime) {
  const struct {
    const char* name;
    WallClock due;
    WallClock now;
    KeptAlarmTime expected;
  } cases[] = {
      {"not due yet", {2026, 6, 10, 6, 30, 1}, {2026, 6, 10, 6, 29, 59}, KeptAlarmTime::kAhead},
      {"at the second it falls due",
       {2026, 6, 10, 6, 30, 1},
       {2026, 6, 10, 6, 30, 1},
       KeptAlarmTime::kFellDueJustNow},
      {"a minute late",
       {2026, 6, 10, 6, 30, 1},
       {2026, 6, 10, 6, 31, 1},
       KeptAlarmTime::kFellDueJustNow},
      {"an hour late to the second",
       {2026, 6, 10, 6, 30, 1},
       {2026, 6, 10, 7, 30, 1},
       KeptAlarmTime::kFellDueJustNow},
      {"an hour and a second late",
       {2026, 6, 10, 6, 30, 1},
       {2026, 6, 10, 7, 30, 2},
       KeptAlarmTime::kMissed},
      {"a day late", {2026, 6, 10, 6, 30, 1}, {2026, 6, 11, 6, 31, 0}, KeptAlarmTime::kMissed},
      {"across midnight, half an hour late",
       {2026, 6, 10, 23, 50, 1},
       {2026, 6, 11, 0, 20, 0},
       KeptAlarmTime::kFellDueJustNow},
      {"across midnight, 61 minutes late",
       {2026, 6, 10, 23, 10, 1},
       {2026, 6, 11, 0, 11, 1},
       KeptAlarmTime::kMissed},
      {"across the new year, a minute late",
       {2026, 12, 31, 23, 59, 1},
       {2027, 1, 1, 0, 0, 1},
       KeptAlarmTime::kFellDueJustNow},
      // The clock moved on 1 h 45 min, but only 45 min passed.
      {"across the spring change, 45 minutes late",
       {2026, 3, 29, 1, 45, 1},
       {2026, 3, 29, 3, 30, 1},
       KeptAlarmTime::kFellDueJustNow},
      // The clock moved on 2 h 15 min, and 1 h 15 min passed.
      {"across the spring change, 75 minutes late",
       {2026, 3, 29, 1, 45, 1},
       {2026, 3, 29, 4, 0, 1},
       KeptAlarmTime::kMissed},
      // The clock moved on 1 h 40 min, and 2 h 40 min passed.
      {"across the autumn change, 160 minutes late",
       {2026, 10, 25, 1, 20, 1},
       {2026, 10, 25, 3, 0, 1},
       KeptAlarmTime::kMissed},
      // 02:30 does not come on that day: it is read as 03:30 summer time.
      {"at a time the spring change skips, ten minutes late",
       {2026, 3, 29, 2, 30, 1},
       {2026, 3, 29, 3, 40, 1},
       KeptAlarmTime::kFellDueJustNow},
      {"the clock set back by hand below the alarm's time",
       {2026, 6, 10, 6, 30, 1},
       {2026, 6, 10, 5, 0, 0},
       KeptAlarmTime::kAhead},
      {"the clock set forward by a day",
       {2026, 6, 10, 6, 30, 1},
       {2026, 6, 11, 6, 0, 0},
       KeptAlarmTime::kMissed},
  };
  // In the 45-minute spring case, 01:45:01 CET is 00:45:01 UTC and 03:30:01 CEST is 01:30:01 UTC.
  // That is 45 minutes apart, inside the hour, though the clock moved on 1 h 45 min.
  for (const auto& c : cases) {
    // SCOPED_TRACE names the case in every failure reported during this iteration.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(WhereKeptAlarmStands(InstantOn(c.due), InstantOn(c.now)), c.expected);
  }
}

TEST_F(KeptAlarmTimeTest, ReadsLocalTimesByTheZonesRules) {
  using std::chrono::hours;
  using std::chrono::minutes;
  using std::chrono::seconds;
  // Builds the expected instant as seconds since 1970 from a UTC date and time, whatever TZ holds.
  const auto utc = [](std::chrono::sys_days date, hours hour, minutes minute) {
    return std::chrono::duration_cast<seconds>((date + hour + minute).time_since_epoch()).count();
  };
  const struct {
    const char* name;
    WallClock local;
    int64_t instant;
  } cases[] = {
      {"winter, an hour ahead of UTC",
       {2026, 1, 15, 6, 30, 0},
       utc(year{2026} / 1 / 15, hours{5}, minutes{30})},
      {"summer, two hours ahead",
       {2026, 7, 15, 6, 30, 0},
       utc(year{2026} / 7 / 15, hours{4}, minutes{30})},
      {"the first hour of summer time",
       {2026, 3, 29, 3, 30, 0},
       utc(year{2026} / 3 / 29, hours{1}, minutes{30})},
      {"the first hour after it ends",
       {2026, 10, 25, 3, 30, 0},
       utc(year{2026} / 10 / 25, hours{2}, minutes{30})},
  };
  // Each Berlin time must be the UTC instant plus the offset then in force. That is one hour in
  // winter and after the autumn change, and two in summer and right after the spring change.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(InstantOn(c.local), c.instant);
  }
}

}  // namespace
}  // namespace lullbrook
