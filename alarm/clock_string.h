#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/local_time.h"

namespace lullbrook {

// The clock's text, HH:MM:SS: each number in decimal, with a "0" put in front
// of a single digit (09:05:07, never 9:5:7).
std::string ClockStringOf(const TimeOfDay& time);

// One reading of the local time, formatted as a clock text.
std::string ReadClockString(LocalTime& local_time = LocalTime::Machine());

// A clock text read as the decimal number HHMMSS, so that later times of one
// day have larger numbers (06:30:00 gives 63000). Every ":" is removed first,
// then the rest is read as LeadingNumberOf reads it.
int64_t ClockNumberOf(std::string_view text);

// The number a text starts with: leading spaces and tabs skipped, one
// optional "+" or "-", then decimal digits up to the first non-digit; 0 when
// there are none. Colons are not removed, so "12:34" gives 12. A number too
// large for 64 bits stays at the largest magnitude instead of wrapping.
int64_t LeadingNumberOf(std::string_view text);

}  // namespace lullbrook
