/*
 * Formats times as clock text and reads that text back as numbers. ClockNumberOf removes the
 * colons and passes the rest to LeadingNumberOf, which reads an optional sign and a run of leading
 * digits.
 */
#include "alarm/clock_string.h"

#include <algorithm>
#include <limits>

namespace lullbrook {
namespace {

std::string TwoDigits(int32_t number) {
  std::string digits = std::to_string(number);
  // Only a single character gets padded: -5 gives "-5" and 123 stays "123", so a text longer than
  // HH:MM:SS is possible.
  if (digits.size() == 1) digits.insert(0, 1, '0');
  return digits;
}

}  // namespace

std::string ClockStringOf(const TimeOfDay& time) {
  return TwoDigits(time.hour) + ":" + TwoDigits(time.minute) + ":" + TwoDigits(time.second);
}

std::string ReadClockString(LocalTime& local_time) {
  return ClockStringOf(local_time.ReadTimeOfDay());
}

int64_t ClockNumberOf(std::string_view text) {
  std::string without_colons(text);
  std::erase(without_colons, ':');
  return LeadingNumberOf(without_colons);
}

int64_t LeadingNumberOf(std::string_view text) {
  size_t at = 0;
  while (at < text.size() && (text[at] == ' ' || text[at] == '\t')) ++at;
  bool negative = false;
  if (at < text.size() && (text[at] == '+' || text[at] == '-')) negative = text[at++] == '-';

  constexpr int64_t kLargest = std::numeric_limits<int64_t>::max();
  int64_t value = 0;
  for (; at < text.size() && text[at] >= '0' && text[at] <= '9'; ++at) {
    const int digit = text[at] - '0';
    // This check saturates instead of overflowing. Once value is above (max - digit) / 10, value *
    // 10 + digit would exceed max, so value stays at max for every later digit.
    value = value > (kLargest - digit) / 10 ? kLargest : value * 10 + digit;
  }
  return negative ? -value : value;
}

}  // namespace lullbrook
