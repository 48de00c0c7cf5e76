#include "alarm/alarm_clock.h"

#include <optional>

#include "alarm/clock_string.h"
#include "audio/audio_output.h"
#include "platform/toolkit.h"

namespace lullbrook {
namespace {

constexpr std::string_view kEnableText = "Enable Alarm";
constexpr std::string_view kDisableText = "Disable Alarm";
constexpr std::string_view kRingingText = "ALARM";
constexpr int32_t kBeepVolume = 100;

}  // namespace

AlarmClock::AlarmClock(Toolkit& toolkit, AudioOutput& audio, LocalTime& local_time,
                       AlarmControls controls, std::pmr::memory_resource* memory)
    : toolkit_(toolkit),
      audio_(audio),
      local_time_(local_time),
      controls_(controls),
      memory_(memory) {}

void AlarmClock::AlarmButtonClick() {
  if (toolkit_.ControlText(controls_.button) == kEnableText) {
    Enable();
  } else {
    SwitchOff();
  }
}

void AlarmClock::Enable() {
  toolkit_.SetControlText(controls_.button, kDisableText);
  alarm_enabled_ = 1;
  alarm_target_ = SpinTextForTarget(controls_.hour) + SpinTextForTarget(controls_.minute) + "00";
  const int64_t now = ClockNumberOf(ReadClockString(local_time_));
  const int64_t target = ClockNumberOf(alarm_target_);
  alarm_armed_ = now > target ? 0 : 1;
  toolkit_.EnableControl(controls_.hour, false);
  toolkit_.EnableControl(controls_.minute, false);
}

std::string AlarmClock::SpinTextForTarget(ControlId spin_box) const {
  std::string text = toolkit_.ControlText(spin_box);
  if (text.size() == 1) text.insert(0, 1, '0');
  return text;
}

void AlarmClock::SwitchOff() {
  if (alarm_sound_loaded_ == 1) {
    audio_.FreeSlot(controls_.sound);
    alarm_sound_loaded_ = 0;
  }
  beep_pending_ = false;
  toolkit_.SetControlText(controls_.button, kEnableText);
  alarm_enabled_ = 0;
  toolkit_.EnableControl(controls_.hour, true);
  toolkit_.EnableControl(controls_.minute, true);
}

void AlarmClock::AlarmTick(std::string_view new_text, std::string_view shown) {
  if (alarm_enabled_ == 0) {
    if (beep_pending_) beep_pending_ = !StartBeep();
    return;
  }
  // The target is read only up to its first ":", unlike at enabling; a
  // target made of digits reads the same either way.
  if (alarm_armed_ == 1 && ClockNumberOf(new_text) > LeadingNumberOf(alarm_target_)) Ring();
  // Checked after the fire test, so the tick that wraps past midnight never
  // rings.
  if (ClockNumberOf(shown) > ClockNumberOf(new_text)) alarm_armed_ = 1;
}

void AlarmClock::Ring() {
  alarm_enabled_ = 0;
  toolkit_.SetControlText(controls_.button, kRingingText);
  beep_pending_ = !StartBeep();
  alarm_sound_loaded_ = 1;
}

bool AlarmClock::StartBeep() {
  {
    std::optional<SynthesizedSound> beep = SynthesizeSound(kAlarmBeepRecipe, noise_, memory_);
    if (!beep) return false;
    audio_.LoadSlot(controls_.sound, beep->Image());
  }  // the 10 MB buffer goes back before the beep starts: the slot has its own copy
  // No rate is set: the beep plays at the 44100 samples per second of its image.
  audio_.PlaySlot(controls_.sound, Looping::kForever, kBeepVolume);
  return true;
}

}  // namespace lullbrook
