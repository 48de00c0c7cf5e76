/*
 * Checks the alarm's clock strings. ClockStringOf pads hours, minutes and seconds to two digits,
 * and ClockNumberOf reads a text as an hhmmss number with its colons dropped. LeadingNumberOf
 * reads up to the first colon and holds at the largest magnitude instead of overflowing, and
 * ReadClockString reads the clock once.
 */
#include "alarm/clock_string.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "tests/support/settable_local_time.h"

namespace lullbrook {
namespace {

TEST(ClockStringOfTest, PadsEachNumberToTwoDigits) {
  const struct {
    TimeOfDay time;
    const char* text;
  } cases[] = {
      {{9, 5, 7}, "09:05:07"}, {{6, 5, 9}, "06:05:09"},    {{23, 59, 59}, "23:59:59"},
      {{0, 0, 0}, "00:00:00"}, {{10, 30, 10}, "10:30:10"},
  };
  for (const auto& c : cases) EXPECT_EQ(ClockStringOf(c.time), c.text);
}

// Each text reads as optional spaces or tabs, one optional sign, then digits up to the first other
// character; anything else gives 0, so "7a" gives 7 and "--15" gives 0.
TEST(ClockNumberOfTest, ReadsTextsAsDecimalHhmmss) {
  const struct {
    std::string text;
    int64_t number;
  } cases[] = {
      {"06:30:00", 63000},
      {"063000", 63000},
      {"23:59:59", 235959},
      {"00:00:00", 0},
      {"00:00:01", 1},
      {"", 0},
      {"abc", 0},
      {"7a", 7},
      {" 7", 7},
      {"\t \t42", 42},
      {"+15", 15},
      {"-15", -15},
      {"--15", 0},
      {"- 15", 0},
      {" +:12", 12},  // colons go before the sign is looked for
      {"1:2:3", 123},
      {"12 34", 12},
      {"1233000", 1233000},
      {"\n7", 0},  // only spaces and tabs are skipped
  };
  for (const auto& c : cases) EXPECT_EQ(ClockNumberOf(c.text), c.number) << '"' << c.text << '"';
}

TEST(LeadingNumberOfTest, StopsAtTheFirstColon) {
  EXPECT_EQ(LeadingNumberOf("12:34:00"), 12);
  EXPECT_EQ(LeadingNumberOf(":3000"), 0);
  // Leading spaces and the sign come before the digits, and leading zeros add nothing to the
  // value.
  EXPECT_EQ(LeadingNumberOf(" -063000"), -63000);
  EXPECT_EQ(ClockNumberOf("12:34:00"), 123400);
}

TEST(LeadingNumberOfTest, HoldsAtTheLargestMagnitudeInsteadOfWrapping) {
  constexpr int64_t kLargest = std::numeric_limits<int64_t>::max();
  EXPECT_EQ(LeadingNumberOf("9223372036854775807"), kLargest);
  EXPECT_EQ(LeadingNumberOf("9223372036854775808"), kLargest);
  EXPECT_EQ(LeadingNumberOf("99999999999999999999999999"), kLargest);
  EXPECT_EQ(LeadingNumberOf("-99999999999999999999999999"), -kLargest);
  // One digit short of overflowing, the value is read exactly: the largest value divided by ten,
  // rounded down.
  EXPECT_EQ(LeadingNumberOf("922337203685477580"), kLargest / 10);
}

TEST(ReadClockStringTest, TakesOneReadingAndFormatsIt) {
  SettableLocalTime clock({7, 8, 9});
  EXPECT_EQ(ReadClockString(clock), "07:08:09");
  EXPECT_EQ(clock.readings(), 1);
}

}  // namespace
}  // namespace lullbrook
