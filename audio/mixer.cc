#include "audio/mixer.h"

#include <algorithm>
#include <optional>

namespace lullbrook {

Mixer::~Mixer() {
  device_->MakeCurrent();
  voices_.clear();
}

bool Mixer::Load(SlotId slot, const WavSound& sound) {
  Free(slot);
  device_->MakeCurrent();
  std::optional<Voice> voice = Voice::Load(sound, settings_);
  if (!voice) return false;
  voices_.emplace(slot, std::move(*voice));
  return true;
}

bool Mixer::Free(SlotId slot) {
  device_->MakeCurrent();
  return voices_.erase(slot) > 0;
}

Voice* Mixer::Find(SlotId slot) {
  const auto found = voices_.find(slot);
  if (found == voices_.end()) return nullptr;
  device_->MakeCurrent();
  return &found->second;
}

bool Mixer::AnySounding() {
  device_->MakeCurrent();
  return std::any_of(voices_.begin(), voices_.end(),
                     [](const auto& numbered) { return numbered.second.IsPlaying(); });
}

}  // namespace lullbrook
