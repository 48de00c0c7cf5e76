#pragma once

#include <map>
#include <memory>

#include "audio/mixer_device.h"
#include "audio/source_settings.h"
#include "audio/voice.h"
#include "audio/wav_chunks.h"
#include "platform/handles.h"

namespace lullbrook {

// One OpenAL Soft device and the voices it mixes, one a slot. Used from one
// thread, except Render, which may run on another.
class Mixer {
 public:
  Mixer(std::unique_ptr<MixerDevice> device, const SourceSettings& settings)
      : device_(std::move(device)), settings_(settings) {}
  // Stops and frees every voice, then closes the device.
  ~Mixer();
  Mixer(const Mixer&) = delete;
  Mixer& operator=(const Mixer&) = delete;

  // Gives `slot` a silent voice of `sound`, in place of what it held; false,
  // leaving the slot empty, when OpenAL cannot take the samples.
  [[nodiscard]] bool Load(SlotId slot, const WavSound& sound);
  // Whether the slot held a voice, which is now gone.
  bool Free(SlotId slot);
  // The slot's voice, with the device's context current; null for an empty
  // slot.
  Voice* Find(SlotId slot);
  // Whether any voice is sounding.
  bool AnySounding();
  // Loopback only: the next `frame_count` stereo frames of the mix.
  void Render(float* frames, int32_t frame_count) const { device_->Render(frames, frame_count); }

 private:
  std::unique_ptr<MixerDevice> device_;
  SourceSettings settings_;
  std::map<SlotId, Voice> voices_;
};

}  // namespace lullbrook
