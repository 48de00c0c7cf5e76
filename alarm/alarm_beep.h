#pragma once

#include <memory_resource>

#include "audio/slot_id.h"
#include "synth/sound_recipe.h"

namespace lullbrook {

class AudioOutput;

// The alarm's beep: synthesised afresh at each ring, loaded into its sound
// slot on the alarm's stream and looped at full volume until it is stopped.
class AlarmBeep {
 public:
  // `memory` is where the beep's sound buffer comes from.
  AlarmBeep(AudioOutput& audio, SlotId slot, std::pmr::memory_resource* memory);
  AlarmBeep(const AlarmBeep&) = delete;
  AlarmBeep& operator=(const AlarmBeep&) = delete;

  // Builds the beep and starts it looping; false when its sound buffer could
  // not be obtained, so that nothing was loaded. A beep the output refused
  // counts as started: the alarm rings on without a sound.
  bool Start();
  // Frees the slot, if the beep was loaded.
  void Stop();

 private:
  AudioOutput& audio_;
  SlotId slot_;
  std::pmr::memory_resource* memory_;
  // The beep uses no randomness, but synthesis takes a noise source.
  NoiseSource noise_;
  bool loaded_ = false;
};

}  // namespace lullbrook
