#include "rows/sleep_timer.h"

#include "rows/sound_rows.h"

namespace lullbrook {
namespace {

constexpr int64_t kSecondsPerDay = 24 * 60 * 60;

// The wall-clock time `seconds` after `time`.
TimeOfDay Later(const TimeOfDay& time, int64_t seconds) {
  const int64_t local = LocalSecondOf(time) + seconds;
  const int64_t of_day = local % kSecondsPerDay;
  return {static_cast<int32_t>(of_day / 3600), static_cast<int32_t>(of_day / 60 % 60),
          static_cast<int32_t>(of_day % 60), static_cast<int32_t>(local / kSecondsPerDay)};
}

}  // namespace

SleepTimer::SleepTimer(SoundRows& rows, BootClock& boot_clock)
    : rows_(rows), boot_clock_(boot_clock) {}

void SleepTimer::Start(const TimeOfDay& now, int32_t minutes) {
  Cancel();
  ends_at_ms_ = boot_clock_.Milliseconds() + int64_t{minutes} * 60'000;
  deadline_ = Later(now, int64_t{minutes} * 60);
}

void SleepTimer::Cancel() {
  deadline_.reset();
  if (share_ < 1.0) rows_.ScalePlayingVolumes(1.0);
  share_ = 1.0;
}

void SleepTimer::SleepTick(const TimeOfDay& now) {
  if (!deadline_) return;
  // Whole seconds left, a part of one counting as one.
  const int64_t left = (ends_at_ms_ - boot_clock_.Milliseconds() + 999) / 1000;
  if (left <= 0) {
    deadline_.reset();
    share_ = 1.0;
    for (int32_t row = 1; row <= kRowCount; ++row) {
      if (rows_.RowPlaying(row)) rows_.StopPressed(row);
    }
    return;
  }
  deadline_ = Later(now, left);
  // The share falls in steps of a second, from 1 with kFadeSeconds left to
  // 1/kFadeSeconds in the last second; every tick sets it again, so a row
  // started or a slider moved during the fade fades with the others.
  share_ = left >= kFadeSeconds ? 1.0 : static_cast<double>(left) / kFadeSeconds;
  if (share_ < 1.0) rows_.ScalePlayingVolumes(share_);
}

}  // namespace lullbrook
