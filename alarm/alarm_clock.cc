#include "alarm/alarm_clock.h"

#include <optional>

#include "alarm/clock_string.h"
#include "app/numbering.h"
#include "audio/audio_output.h"
#include "platform/toolkit.h"

namespace lullbrook {
namespace {

constexpr std::string_view kEnableText = "Enable Alarm";
constexpr std::string_view kDisableText = "Disable Alarm";
constexpr std::string_view kRingingText = "ALARM";
constexpr int32_t kBeepVolume = 100;
constexpr int32_t kLoop = 1;

}  // namespace

AlarmClock::AlarmClock(Toolkit& toolkit, AudioOutput& audio, LocalTime& local_time,
                       std::pmr::memory_resource* memory)
    : toolkit_(toolkit), audio_(audio), local_time_(local_time), memory_(memory) {}

void AlarmClock::AlarmButtonClick() {
  if (toolkit_.ControlText(kAlarmButton) == kEnableText) {
    Enable();
  } else {
    SwitchOff();
  }
}

void AlarmClock::Enable() {
  toolkit_.SetControlText(kAlarmButton, kDisableText);
  alarm_enabled_ = 1;
  alarm_target_ = SpinTextForTarget(kHourSpin) + SpinTextForTarget(kMinuteSpin) + "00";
  const int64_t now = ClockNumberOf(ReadClockString(local_time_));
  const int64_t target = ClockNumberOf(alarm_target_);
  alarm_armed_ = now > target ? 0 : 1;
  toolkit_.EnableControl(kHourSpin, false);
  toolkit_.EnableControl(kMinuteSpin, false);
}

std::string AlarmClock::SpinTextForTarget(int32_t spin_box) const {
  std::string text = toolkit_.ControlText(spin_box);
  if (text.size() == 1) text.insert(0, 1, '0');
  return text;
}

void AlarmClock::SwitchOff() {
  if (alarm_sound_loaded_ == 1) {
    audio_.FreeSlot(kAlarmSound);
    alarm_sound_loaded_ = 0;
  }
  beep_pending_ = false;
  toolkit_.SetControlText(kAlarmButton, kEnableText);
  alarm_enabled_ = 0;
  toolkit_.EnableControl(kHourSpin, true);
  toolkit_.EnableControl(kMinuteSpin, true);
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
  toolkit_.SetControlText(kAlarmButton, kRingingText);
  beep_pending_ = !StartBeep();
  alarm_sound_loaded_ = 1;
}

bool AlarmClock::StartBeep() {
  {
    std::optional<SynthesizedSound> beep = SynthesizeSound(kAlarmBeepRecipe, noise_, memory_);
    if (!beep) return false;
    audio_.LoadSlot(kAlarmSound, beep->Image());
  }  // the 10 MB buffer goes back before the beep starts: the slot has its own copy
  // No rate is set: the beep plays at the 44100 samples per second of its image.
  audio_.PlaySlot(kAlarmSound, kLoop, kBeepVolume);
  return true;
}

}  // namespace lullbrook
