#include "alarm/alarm_clock.h"

#include "alarm/clock_string.h"
#include "audio/audio_output.h"
#include "ui/toolkit.h"

namespace lullbrook {
namespace {

constexpr std::string_view kEnableText = "Enable Alarm";
constexpr std::string_view kDisableText = "Disable Alarm";
constexpr std::string_view kRingingText = "ALARM";
// 23:59:59, the latest time the clock shows.
constexpr int64_t kLastClockNumber = 235959;
// The second check of whether the alarm will be heard comes this long before
// it rings.
constexpr int64_t kLastCheckSeconds = 60;

// The reading behind a clock text "HH:MM:SS" of local calendar day `day`.
TimeOfDay TimeOfClockText(std::string_view text, int32_t day) {
  const int64_t number = ClockNumberOf(text);
  return {static_cast<int32_t>(number / 10000), static_cast<int32_t>(number / 100 % 100),
          static_cast<int32_t>(number % 100), day};
}

constexpr int32_t kSecondsInDay = 24 * 60 * 60;

// The clock number HHMMSS of `time`, and HH:MM for people.
int64_t ClockNumberOfTime(const TimeOfDay& time) {
  return (int64_t{time.hour} * 100 + time.minute) * 100 + time.second;
}
std::string HourAndMinuteOf(int64_t clock_number) {
  const auto hour = static_cast<int32_t>(clock_number / 10000);
  const auto minute = static_cast<int32_t>(clock_number / 100 % 100);
  return ClockStringOf({hour, minute, 0}).substr(0, 5);
}

// `minutes` after `time`, on the day it falls on.
TimeOfDay MinutesAfter(const TimeOfDay& time, int32_t minutes) {
  const int32_t second = (time.hour * 60 + time.minute + minutes) * 60 + time.second;
  return {.hour = second % kSecondsInDay / 3600,
          .minute = second % 3600 / 60,
          .second = second % 60,
          .day = time.day + second / kSecondsInDay};
}

}  // namespace

AlarmClock::AlarmClock(Toolkit& toolkit, AudioOutput& audio, LocalTime& local_time,
                       AlarmControls controls, std::pmr::memory_resource* memory)
    : toolkit_(toolkit),
      audio_(audio),
      local_time_(local_time),
      controls_(controls),
      beep_(audio, controls.sound, memory) {
  ShowSnoozeSign("");
}

void AlarmClock::AlarmButtonClick() {
  if (state_ == AlarmState::kOff) {
    Enable();
  } else {
    SwitchOff();
  }
}

void AlarmClock::Enable() {
  toolkit_.SetControlText(controls_.button, kDisableText);
  const std::string target =
      SpinTextForTarget(controls_.hour) + SpinTextForTarget(controls_.minute) + "00";
  const TimeOfDay now = local_time_.ReadTimeOfDay();
  // PassedTheTarget reads the target only up to its first ":", unlike here; a
  // target made of digits reads the same either way.
  ring_after_ = LeadingNumberOf(target);
  set_for_ = ring_after_;
  const bool passed = ClockNumberOf(ClockStringOf(now)) > ClockNumberOf(target);
  state_ = passed ? AlarmState::kTargetPassed : AlarmState::kSet;
  ring_day_ = passed ? now.day + 1 : now.day;
  due_ = TargetInstant();
  toolkit_.EnableControl(controls_.hour, false);
  toolkit_.EnableControl(controls_.minute, false);
  checked_before_ringing_ = false;
  audio_.CheckAlarmHearing();
}

int64_t AlarmClock::TargetInstant() const {
  // A target past every clock number (an hour of 123) names no time of day.
  if (ring_after_ > kLastClockNumber) return 0;
  // One second into the target's minute, when the fire test first passes.
  return InstantOfLocal({static_cast<int32_t>(ring_after_ / 10000),
                         static_cast<int32_t>(ring_after_ / 100 % 100), 1, ring_day_});
}

std::optional<KeptAlarmTime> AlarmClock::Restore(const KeptAlarm& kept) {
  toolkit_.SetControlValue(controls_.hour, kept.hour);
  toolkit_.SetControlValue(controls_.minute, kept.minute);
  if (!kept.set) return std::nullopt;
  const KeptAlarmTime time =
      WhereKeptAlarmStands(kept.due, InstantOfLocal(local_time_.ReadTimeOfDay()));
  if (time == KeptAlarmTime::kMissed) return time;
  Enable();
  if (time == KeptAlarmTime::kFellDueJustNow) {
    due_ = kept.due;
    Ring();
  }
  return time;
}

KeptAlarm AlarmClock::Kept() const {
  return {.hour = toolkit_.ControlValue(controls_.hour),
          .minute = toolkit_.ControlValue(controls_.minute),
          .set = state_ != AlarmState::kOff,
          .due = DueInstant()};
}

std::string AlarmClock::SpinTextForTarget(ControlId spin_box) const {
  std::string text = toolkit_.ControlText(spin_box);
  if (text.size() == 1) text.insert(0, 1, '0');
  return text;
}

void AlarmClock::SwitchOff() {
  beep_.Stop();
  beep_pending_ = false;
  toolkit_.SetControlText(controls_.button, kEnableText);
  ShowSnoozeSign("");
  state_ = AlarmState::kOff;
  toolkit_.EnableControl(controls_.hour, true);
  toolkit_.EnableControl(controls_.minute, true);
  hearing_warning_.clear();
  toolkit_.SetControlDescription(controls_.button, "");
}

void AlarmClock::AlarmTick(std::string_view new_text, std::string_view shown, int32_t day) {
  if (state_ == AlarmState::kOff) return;
  FollowHearing(InstantOfLocal(TimeOfClockText(new_text, day)));
  switch (state_) {
    case AlarmState::kOff:
      return;
    case AlarmState::kRinging:
      if (beep_pending_) beep_pending_ = !beep_.Start();
      return;
    case AlarmState::kSet:
      if (PassedTheTarget(new_text, day)) Ring();
      return;
    case AlarmState::kSnoozed:
      // A snooze across midnight ends on the next day.
      if (day >= ring_day_ && PassedTheTarget(new_text, day)) Ring();
      return;
    case AlarmState::kTargetPassed:
      // Armed, but no ringing in this tick, so the tick that wraps past
      // midnight never rings.
      if (MayRingAgain(new_text, shown, day)) {
        state_ = AlarmState::kSet;
        if (day < ring_day_) ring_day_ = day;  // set back: the target comes again today
        due_ = TargetInstant();
      }
      return;
  }
}

void AlarmClock::FollowHearing(int64_t now) {
  const bool waiting = state_ == AlarmState::kSet || state_ == AlarmState::kTargetPassed ||
                       state_ == AlarmState::kSnoozed;
  if (waiting && !checked_before_ringing_ && due_ != 0 && due_ - now <= kLastCheckSeconds) {
    checked_before_ringing_ = true;
    audio_.CheckAlarmHearing();
  }
  const std::string_view warning = HearingWarning(audio_.AlarmHearingFound());
  if (warning == hearing_warning_) return;
  hearing_warning_ = warning;
  toolkit_.SetControlDescription(controls_.button, warning);
}

void AlarmClock::Snooze() {
  if (state_ != AlarmState::kRinging) return;
  beep_.Stop();
  beep_pending_ = false;
  const TimeOfDay again = MinutesAfter(local_time_.ReadTimeOfDay(), kSnoozeMinutes);
  ring_after_ = ClockNumberOfTime(again);
  ring_day_ = again.day;
  due_ = InstantOfLocal(again);
  checked_before_ringing_ = false;
  state_ = AlarmState::kSnoozed;
  toolkit_.SetControlText(controls_.button, kDisableText);
  ShowSnoozeSign("Rings again at " + DueText());
}

void AlarmClock::ShowSnoozeSign(std::string_view words) {
  toolkit_.SetControlText(controls_.snooze_sign, words);
  toolkit_.ShowControl(controls_.snooze_sign, !words.empty());
}

std::string AlarmClock::SetForText() const { return HourAndMinuteOf(set_for_); }

std::string AlarmClock::DueText() const { return HourAndMinuteOf(ring_after_); }

bool AlarmClock::PassedTheTarget(std::string_view new_text, int32_t day) const {
  // A target past every clock number (an hour of 123) names no time of day,
  // so no day can have gone by it.
  if (day > ring_day_) return ring_after_ <= kLastClockNumber;
  return ClockNumberOf(new_text) > ring_after_;
}

bool AlarmClock::MayRingAgain(std::string_view new_text, std::string_view shown,
                              int32_t day) const {
  if (day >= ring_day_) return true;
  const int64_t now = ClockNumberOf(new_text);
  return ClockNumberOf(shown) > now && now <= ring_after_;
}

void AlarmClock::Ring() {
  state_ = AlarmState::kRinging;
  toolkit_.SetControlText(controls_.button, kRingingText);
  ShowSnoozeSign("");
  beep_pending_ = !beep_.Start();
}

}  // namespace lullbrook
