#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "platform/handles.h"

namespace lullbrook {

// Gain in hundredths of a decibel for a volume, clamped to 0..100 first:
// 0 is silence (-10000), 100 is the written level (0), and 1..99 follow
// trunc(2000 * log10(1000 * v)) - 10000.
int32_t VolumeGain(int32_t volume);

// Whether a started sound ends after its last sample or repeats end to start
// without a gap.
enum class Looping { kOnce, kForever };

// The audio output: numbered sound slots, each holding a private copy of a
// WAV image's samples and looping at its own volume and playback rate, mixed
// by OpenAL Soft on its own thread. Operations on an empty slot do nothing.
//
// The output remembers every slot's sound, volume, rate and whether it was
// started, so that when the sound system comes back after losing the device
// (its server restarted) every slot can sound again as it did. No call waits
// on the sound system for long: a server that stopped answering holds no
// call of the output beyond a few seconds.
class AudioOutput {
 public:
  // OpenAudio: the default output device; nothing when none can be opened
  // within a few seconds (there is no silent fallback).
  static std::unique_ptr<AudioOutput> OpenAudio();
  // The same mixer rendering into memory instead of a device, stereo 16-bit at
  // `sample_rate`; RenderInto pulls the next frames. Used by tests and
  // benchmarks.
  static std::unique_ptr<AudioOutput> OpenLoopback(int32_t sample_rate = 44100);

  // CloseAudio: frees every slot, then closes the device.
  ~AudioOutput();

  // Walks the chunks from byte 12, takes the format from "fmt " and the
  // samples from "data", and loads them into `slot` (freeing what it held),
  // silent, at the image's written rate. A malformed image or a format other
  // than 16-bit PCM mono or stereo is refused: the slot stays empty and false
  // is returned.
  [[nodiscard]] bool LoadSlot(SlotId slot, std::span<const uint8_t> image);
  void FreeSlot(SlotId slot);
  // Sets the volume as SetSlotVolume does, then starts from the first sample.
  void PlaySlot(SlotId slot, Looping looping, int32_t volume);
  // Pitch and speed together, from the current position, without a restart.
  void SetSlotFrequency(SlotId slot, int32_t rate);
  void SetSlotVolume(SlotId slot, int32_t volume);

  bool IsSlotLoaded(SlotId slot) const;
  // Sounding, or started and waiting for the sound system to come back.
  bool IsSlotPlaying(SlotId slot) const;

  // Called now and then (on the clock's tick): notices a device the sound
  // system has dropped, tries to open the default output again about once a
  // second without waiting for it, and once it is open loads every slot into
  // it and starts again what was started. Cheap while the device is there.
  void KeepSounding();

  // Loopback only: renders the next frames (interleaved left, right).
  void RenderInto(std::span<int16_t> stereo_frames);

  AudioOutput(const AudioOutput&) = delete;
  AudioOutput& operator=(const AudioOutput&) = delete;

 private:
  struct Device;
  explicit AudioOutput(std::unique_ptr<Device> device);
  std::unique_ptr<Device> device_;
};

}  // namespace lullbrook
