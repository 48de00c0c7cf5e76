#pragma once

#include <array>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>

#include "audio/mixer_device.h"
#include "audio/slot_id.h"
#include "audio/source_settings.h"
#include "audio/voice.h"
#include "audio/wav_chunks.h"

namespace lullbrook {

// One OpenAL Soft device and the voices it mixes, one a slot. Used from one
// thread, except Render, which may run on another.
class Mixer {
 public:
  using DeviceOpener = std::function<std::unique_ptr<MixerDevice>()>;

  // Mixes on `device` for as long as the mixer lasts.
  Mixer(std::unique_ptr<MixerDevice> device, const SourceSettings& settings)
      : device_(std::move(device)), settings_(settings) {}
  // Opens its device with `open_device` when asked to (EnsureDevice), or
  // else when the first voice is loaded into it: OpenAL Soft makes room for
  // 256 voices in every context, 7.6 MB that a mixer that never plays need
  // not hold. Once open, the device stays open; closing it with the last
  // voice made every PLAY of a lone row pay for a new one.
  Mixer(DeviceOpener open_device, const SourceSettings& settings)
      : open_device_(std::move(open_device)), settings_(settings) {}
  // Stops and frees every voice, then closes the device.
  ~Mixer();
  Mixer(const Mixer&) = delete;
  Mixer& operator=(const Mixer&) = delete;

  // Gives `slot` a silent voice of `sound`, in place of what it held; false,
  // leaving the slot empty, when OpenAL cannot take the samples or the device
  // cannot be opened.
  [[nodiscard]] bool Load(SlotId slot, const WavSound& sound);
  // Gives `slot` a silent looping voice written in place (Voice::Write);
  // false, leaving the slot empty, as Load.
  [[nodiscard]] bool Write(SlotId slot, int32_t capacity, int32_t sample_rate,
                           const SampleWriter& write);
  // Whether the slot held a voice, which is now gone.
  bool Free(SlotId slot);
  // The slot's voice, with the device's context current; null for an empty
  // slot.
  Voice* Find(SlotId slot);
  // Whether any voice is sounding.
  bool AnySounding();
  // Loopback only: the next `frame_count` stereo frames of the mix, silence
  // until the device is open.
  void Render(float* frames, int32_t frame_count) const;
  // Opens the device now if it is not yet open; whether it is open.
  bool EnsureDevice();

  // Where the sounding voices are in their samples, for GoBack.
  struct Position {
    SlotId slot;
    uint64_t start = 0;
    double offset = 0.0;
  };
  struct Positions {
    static constexpr size_t kMost = 8;
    std::array<Position, kMost> at{};
    size_t count = 0;
    // False when more voices sounded than are kept.
    bool complete = true;
  };
  // Loopback only, on the thread that renders: where every sounding voice is.
  Positions Where() const;
  // Puts each voice that sounds on from the same start back where `where`
  // found it; voices started, stopped or freed since are left as they are.
  void GoBack(const Positions& where);
  // Has every voice started since the last call begin again at its first
  // sample, for a mix that starts afresh: rendering may have moved it on
  // between its start and now, into sound that is thrown away.
  void RestartNewVoices();

 private:
  // Gives `slot` the voice `make` makes, with the device open and current.
  bool Give(SlotId slot, const std::function<std::optional<Voice>()>& make);
  DeviceOpener open_device_;
  // Taken by Render and where the device opens.
  mutable std::mutex device_lock_;
  std::unique_ptr<MixerDevice> device_;
  SourceSettings settings_;
  std::map<SlotId, Voice> voices_;
  // The latest start RestartNewVoices saw.
  uint64_t starts_seen_ = 0;
};

}  // namespace lullbrook
