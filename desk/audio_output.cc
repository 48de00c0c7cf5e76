/*
 * Keeps loaded sounds in a map keyed by slot number, over one mixer device that is opened either
 * on the default output or as a loopback that renders into memory. Each call that reaches a slot's
 * sound first goes through Find, which makes the mixer's context current. Calls on an empty slot
 * do nothing. A volume from 0 to 100 becomes a gain in hundredths of a decibel, then a linear
 * factor.
 */
#include "desk/audio_output.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <variant>

#include "desk/mixer_device.h"
#include "desk/slot_voicing.h"
#include "desk/sound_slot.h"
#include "desk/wav_chunks.h"

namespace lullbrook {

int32_t VolumeGain(int32_t volume) {
  const int32_t clamped = std::clamp(volume, 0, 100);
  if (clamped == 0) return -10000;
  if (clamped == 100) return 0;
  // Volume 50: log10(50000) is 4.699, times 2000 truncates to 9397, minus 10000 gives -603. The
  // factor is then about volume/100. Volume 0 gives -10000, whose factor is 0.00001, not zero.
  return static_cast<int32_t>(std::trunc(2000.0 * std::log10(1000.0 * clamped))) - 10000;
}

namespace {

double GainFactorOf(int32_t volume) { return std::pow(10.0, VolumeGain(volume) / 2000.0); }

}  // namespace

struct AudioOutput::Device {
  std::unique_ptr<MixerDevice> mixer;
  SlotVoicing voicing;
  std::map<int32_t, SoundSlot> slots;

  static std::unique_ptr<Device> Around(std::unique_ptr<MixerDevice> mixer) {
    return std::make_unique<Device>(Device{std::move(mixer), SlotVoicing::Measure(), {}});
  }

  // The slot's sound, with the mixer's context current; null for an empty slot.
  SoundSlot* Find(int32_t slot) {
    const auto found = slots.find(slot);
    if (found == slots.end()) return nullptr;
    // The sound's calls and its destruction act on whichever context is current, so it must be
    // this mixer's.
    mixer->MakeCurrent();
    return &found->second;
  }
};

std::unique_ptr<AudioOutput> AudioOutput::OpenAudio() {
  std::unique_ptr<MixerDevice> mixer = MixerDevice::OpenDefault();
  if (!mixer) return nullptr;
  return std::unique_ptr<AudioOutput>(new AudioOutput(Device::Around(std::move(mixer))));
}

std::unique_ptr<AudioOutput> AudioOutput::OpenLoopback(int32_t sample_rate) {
  std::unique_ptr<MixerDevice> mixer = MixerDevice::OpenLoopback(ALC_SHORT_SOFT, sample_rate);
  if (!mixer) return nullptr;
  return std::unique_ptr<AudioOutput>(new AudioOutput(Device::Around(std::move(mixer))));
}

AudioOutput::AudioOutput(std::unique_ptr<Device> device) : device_(std::move(device)) {}

AudioOutput::~AudioOutput() {
  // Clears the slots while this mixer's context is current, before the mixer itself is destroyed.
  device_->mixer->MakeCurrent();
  device_->slots.clear();
}

bool AudioOutput::LoadSlot(int32_t slot, std::span<const uint8_t> image) {
  // Any old sound goes first, so a refused image leaves the slot empty.
  FreeSlot(slot);
  const auto read = ReadWavChunks(image);
  const WavSound* sound = std::get_if<WavSound>(&read);
  if (sound == nullptr) return false;
  device_->mixer->MakeCurrent();
  std::optional<SoundSlot> loaded = SoundSlot::Load(*sound, device_->voicing);
  if (!loaded) return false;
  device_->slots.emplace(slot, std::move(*loaded));
  return true;
}

void AudioOutput::FreeSlot(int32_t slot) {
  // Goes through Find so the sound is erased while the context is current.
  if (device_->Find(slot) != nullptr) device_->slots.erase(slot);
}

void AudioOutput::PlaySlot(int32_t slot, int32_t loop, int32_t volume) {
  // Any nonzero loop value means the sound loops.
  if (SoundSlot* sound = device_->Find(slot)) sound->Play(loop != 0, GainFactorOf(volume));
}

void AudioOutput::SetSlotFrequency(int32_t slot, int32_t rate) {
  if (SoundSlot* sound = device_->Find(slot)) sound->SetRate(rate);
}

void AudioOutput::SetSlotVolume(int32_t slot, int32_t volume) {
  if (SoundSlot* sound = device_->Find(slot)) sound->SetGainFactor(GainFactorOf(volume));
}

// Only looks at the map and leaves the current context as it is.
bool AudioOutput::IsSlotLoaded(int32_t slot) const { return device_->slots.contains(slot); }

bool AudioOutput::IsSlotPlaying(int32_t slot) const {
  const SoundSlot* sound = device_->Find(slot);
  return sound != nullptr && sound->IsPlaying();
}

void AudioOutput::RenderInto(std::span<int16_t> stereo_frames) {
  // An odd trailing sample is not rendered. The default device renders nothing here.
  device_->mixer->Render(stereo_frames.data(), static_cast<int32_t>(stereo_frames.size() / 2));
}

}  // namespace lullbrook
