#pragma once

#include <cstdint>

namespace lullbrook {

// The alarm as it is kept across a restart of the program or the computer.
struct KeptAlarm {
  // HourSpin's and MinuteSpin's numbers.
  int32_t hour = 6;
  int32_t minute = 30;
  // Set, waiting for its time, or ringing: the alarm has not been switched
  // off since it was enabled.
  bool set = false;
  // When it falls (or fell) due, in seconds since 1970-01-01 00:00 UTC: one
  // second into its minute, on the day it waits for. Read only while `set`.
  int64_t due = 0;

  friend bool operator==(const KeptAlarm&, const KeptAlarm&) = default;
};

// How long after its time a kept alarm still rings when the program starts
// again: one that fell due while the computer was off, asleep or restarting.
inline constexpr int64_t kLateRingSeconds = 60 * 60;

// Where a kept alarm's time stands against `now` (both in seconds since
// 1970-01-01 UTC, so that midnight, daylight saving and a clock set by hand
// make no difference to the hours that really passed).
enum class KeptAlarmTime {
  // Still to come: the alarm waits for it as usual.
  kAhead,
  // It fell due within the last kLateRingSeconds: it rings at once.
  kFellDueJustNow,
  // It fell due longer ago: too late to wake anyone; it is not rung.
  kMissed,
};

constexpr KeptAlarmTime WhereKeptAlarmStands(int64_t due, int64_t now) {
  if (due > now) return KeptAlarmTime::kAhead;
  return now - due <= kLateRingSeconds ? KeptAlarmTime::kFellDueJustNow : KeptAlarmTime::kMissed;
}

}  // namespace lullbrook
