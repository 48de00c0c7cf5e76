#include "alarm/alarm_beep.h"

#include <cstdint>
#include <optional>

#include "audio/audio_output.h"

namespace lullbrook {
namespace {

constexpr int32_t kBeepVolume = 100;

}  // namespace

AlarmBeep::AlarmBeep(AudioOutput& audio, SlotId slot, std::pmr::memory_resource* memory)
    : audio_(audio), slot_(slot), memory_(memory) {}

bool AlarmBeep::Start() {
  {
    std::optional<SynthesizedSound> beep = SynthesizeSound(kAlarmBeepRecipe, noise_, memory_);
    if (!beep) return false;
    loaded_ = audio_.LoadSlot(slot_, beep->Image(), Stream::kAlarm);
  }  // the 10 MB buffer goes back before the beep starts: the slot has its own copy
  // No rate is set: the beep plays at the 44100 samples per second of its image.
  if (loaded_) audio_.PlaySlot(slot_, Looping::kForever, kBeepVolume);
  return true;
}

void AlarmBeep::Stop() {
  if (!loaded_) return;
  audio_.FreeSlot(slot_);
  loaded_ = false;
}

}  // namespace lullbrook
