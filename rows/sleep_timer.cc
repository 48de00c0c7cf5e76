#include "rows/sleep_timer.h"

#include <algorithm>
#include <cmath>
#include <utility>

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
  if (std::exchange(fading_, false)) rows_.SetFadeGain(1.0);
}

double SleepTimer::FadeDecibels(int64_t left_ms) {
  constexpr int64_t kFadeMs = int64_t{kFadeSeconds} * 1000;
  if (left_ms >= kFadeMs) return 0.0;
  const double gone = static_cast<double>(kFadeMs - std::max<int64_t>(left_ms, 0)) / kFadeMs;
  return kFadeEndDecibels * gone;
}

void SleepTimer::SleepTick(const TimeOfDay& now) {
  if (!deadline_) return;
  const int64_t left_ms = ends_at_ms_ - boot_clock_.Milliseconds();
  if (left_ms <= 0) {
    for (int32_t row = 1; row <= kRowCount; ++row) {
      if (rows_.RowPlaying(row)) rows_.StopPressed(row);
    }
    // Only once the rows are stopped, so that nothing sounds at full level.
    Cancel();
    return;
  }
  // Whole seconds left, a part of one counting as one.
  deadline_ = Later(now, (left_ms + 999) / 1000);
  // Set again at every tick, so that a row started or a slider moved during
  // the fade fades with the others.
  const double decibels = FadeDecibels(left_ms);
  if (decibels == 0.0 && !fading_) return;
  fading_ = decibels < 0.0;
  rows_.SetFadeGain(std::pow(10.0, decibels / 20.0));
}

}  // namespace lullbrook
