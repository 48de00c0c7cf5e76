#pragma once

#include <cstdint>
#include <memory_resource>
#include <optional>
#include <string>
#include <string_view>

#include "alarm/alarm_beep.h"
#include "alarm/kept_alarm.h"
#include "audio/slot_id.h"
#include "platform/local_time.h"
#include "synth/sound_recipe.h"
#include "ui/handles.h"

namespace lullbrook {

class AudioOutput;
class Toolkit;

// What the alarm owns: AlarmButton, HourSpin, MinuteSpin and the sound slot
// the beep loops in.
struct AlarmControls {
  ControlId button;
  ControlId hour;
  ControlId minute;
  SlotId sound;
  // Says when a snoozed alarm rings again; empty otherwise.
  ControlId snooze_sign;
};

// Where the alarm stands. AlarmButton reads "Enable Alarm" while it is Off,
// "Disable Alarm" while it is Set or its target has passed, and "ALARM" while
// it is Ringing.
enum class AlarmState {
  kOff,
  // Rings once the clock passes the target.
  kSet,
  // The target had passed when the alarm was enabled, so it waits for the
  // next day (the midnight wrap, or a night slept through), or for the clock
  // to be set back to the target or before it, before it can ring.
  kTargetPassed,
  // The beep loops in AlarmSound until the next click, Stop or snooze.
  kRinging,
  // Snoozed while ringing: rings again kSnoozeMinutes later.
  kSnoozed,
};

inline constexpr int32_t kSnoozeMinutes = 10;

// The one-shot alarm behind AlarmButton, HourSpin and MinuteSpin: a click
// enables it while it is Off and switches it off otherwise. A snoozed alarm
// shows "Disable Alarm", as a set one does, and its sign says when it rings
// again.
class AlarmClock {
 public:
  // `memory` is where the beep's sound buffer comes from.
  AlarmClock(Toolkit& toolkit, AudioOutput& audio, LocalTime& local_time, AlarmControls controls,
             std::pmr::memory_resource* memory = std::pmr::new_delete_resource());

  // Runs for each click on AlarmButton.
  void AlarmButtonClick();
  // Switches the alarm off from any state, as a click does while it is on:
  // the beep stops and the fields can be edited again.
  void SwitchOff();
  // While ringing: the beep stops, and the alarm rings again kSnoozeMinutes
  // after now (at the first tick past that second). Otherwise nothing.
  void Snooze();

  // Runs for each clock tick whose text `new_text` differs from the text
  // `shown` until then, before the new text is shown; `day` is the local
  // calendar day of the reading behind `new_text`.
  void AlarmTick(std::string_view new_text, std::string_view shown, int32_t day);

  // At start-up, before the first tick: shows the kept hour and minute, and
  // when the alarm was set, sets it again as it was: waiting for its time,
  // or ringing at once when that fell due within the last hour (while the
  // computer was off, asleep or restarting). An alarm that fell due longer
  // ago stays off. Says where the kept alarm's time stood; nothing when it
  // was not set.
  std::optional<KeptAlarmTime> Restore(const KeptAlarm& kept);
  // The alarm as it is to be kept: the fields' numbers, whether it is set
  // or ringing, and when it falls or fell due.
  KeptAlarm Kept() const;

  AlarmState state() const { return state_; }
  // When the alarm falls due, or fell due if it rings, in seconds since
  // 1970-01-01 UTC; 0 while it is off or set for no time of day.
  int64_t DueInstant() const { return state_ == AlarmState::kOff ? 0 : due_; }
  // Why the beep might not be heard, as the window shows it on AlarmButton
  // (its tooltip, and what a screen reader says after its text): the
  // alarm's stream or its output muted or below 10%, or no output. Checked
  // when the alarm is set and again a minute before it rings; empty when
  // nothing stands in the way, or nothing could be asked.
  std::string_view HearingWarningText() const { return hearing_warning_; }
  // The hour and minute the alarm was last set for, as HH:MM ("06:30").
  std::string SetForText() const;
  // When the alarm rings, or rang last: the time it was set for, or the end of
  // the snooze, as HH:MM.
  std::string DueText() const;
  // Whether the alarm is on: set, waiting for its day, ringing or snoozed.
  bool IsOn() const { return state_ != AlarmState::kOff; }

  AlarmClock(const AlarmClock&) = delete;
  AlarmClock& operator=(const AlarmClock&) = delete;

 private:
  void Enable();
  // Set: the clock is past the target on its day, or the target's day went by
  // while the program could not tick (the computer slept through it).
  bool PassedTheTarget(std::string_view new_text, int32_t day) const;
  // Target passed: the next day has come, or the clock went back to a
  // time at or before the target (daylight saving's repeated hour, a clock
  // set back by hand). A small step back after the target, such as a clock
  // corrected by a second in the evening, does not arm the alarm.
  bool MayRingAgain(std::string_view new_text, std::string_view shown, int32_t day) const;
  void Ring();
  // The instant of the target on ring_day_, as `due_` keeps it.
  int64_t TargetInstant() const;
  // Asks the audio output again a minute before the alarm rings, and shows
  // what the last check found; `now` is the tick's instant.
  void FollowHearing(int64_t now);
  // The snooze sign shows `words`, and is hidden while they are empty.
  void ShowSnoozeSign(std::string_view words);
  // The spin box's text, with a "0" put in front of a single character.
  std::string SpinTextForTarget(ControlId spin_box) const;

  Toolkit& toolkit_;
  AudioOutput& audio_;
  LocalTime& local_time_;
  AlarmControls controls_;
  AlarmBeep beep_;

  AlarmState state_ = AlarmState::kOff;
  // The target as PassedTheTarget reads it: the hour text, the minute text and
  // "00" read at the last enabling as a clock number, 63000 for 06:30, or the
  // second a snooze ends (64005 for a snooze at 06:30:05). The
  // fields' texts are taken as they are, so it may name no time of day at all
  // (an hour of 123 gives a target the clock never passes).
  int64_t ring_after_ = 0;
  // ring_after_ as set at the last enabling; a snooze moves ring_after_ only.
  int64_t set_for_ = 0;
  // The local calendar day on which the alarm waits for its target: the day of
  // the enabling, or the next one when the target had already passed; the day
  // a snooze ends.
  int32_t ring_day_ = 0;
  // Ringing, but the beep's buffer could not be had: every later changed tick
  // tries again, so a passing memory shortage does not leave the alarm mute.
  bool beep_pending_ = false;
  // See DueInstant().
  int64_t due_ = 0;
  // Whether the check a minute before the alarm rings was asked for.
  bool checked_before_ringing_ = false;
  std::string hearing_warning_;
};

}  // namespace lullbrook
