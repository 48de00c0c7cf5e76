#pragma once

#include <cstdint>
#include <memory_resource>
#include <string>
#include <string_view>

#include "platform/handles.h"
#include "platform/local_time.h"
#include "synth/sound_recipe.h"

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
};

// The one-shot alarm behind AlarmButton, HourSpin and MinuteSpin. It is Off,
// Set (rings once the clock passes the target), Waiting for midnight (the
// target had passed when it was enabled, so it waits for the clock to go
// backwards), or Ringing (the beep loops in AlarmSound until the next click).
// AlarmButton's text is part of the state: a click enables the alarm when the
// button reads "Enable Alarm" and switches it off otherwise.
class AlarmClock {
 public:
  // `memory` is where the beep's sound buffer comes from.
  AlarmClock(Toolkit& toolkit, AudioOutput& audio, LocalTime& local_time, AlarmControls controls,
             std::pmr::memory_resource* memory = std::pmr::new_delete_resource());

  // Runs for each click on AlarmButton.
  void AlarmButtonClick();

  // Runs for each clock tick whose text `new_text` differs from the text
  // `shown` until then, before the new text is shown.
  void AlarmTick(std::string_view new_text, std::string_view shown);

  AlarmClock(const AlarmClock&) = delete;
  AlarmClock& operator=(const AlarmClock&) = delete;

 private:
  void Enable();
  void SwitchOff();
  void Ring();
  // Builds the beep and starts it looping; false when its sound buffer could
  // not be obtained, so that nothing was loaded.
  bool StartBeep();
  // The spin box's text, with a "0" put in front of a single character.
  std::string SpinTextForTarget(ControlId spin_box) const;

  Toolkit& toolkit_;
  AudioOutput& audio_;
  LocalTime& local_time_;
  AlarmControls controls_;
  std::pmr::memory_resource* memory_;
  // The beep uses no randomness, but synthesis takes a noise source.
  NoiseSource noise_;

  int32_t alarm_enabled_ = 0;
  uint8_t alarm_armed_ = 1;
  uint8_t alarm_sound_loaded_ = 0;
  std::string alarm_target_;
  // Ringing, but the beep's buffer could not be had: every later changed tick
  // tries again, so a passing memory shortage does not leave the alarm mute.
  bool beep_pending_ = false;
};

}  // namespace lullbrook
