#include "audio/audio_output.h"

#include <AL/al.h>

#include <algorithm>
#include <array>
#include <bit>
#include <chrono>
#include <cmath>
#include <cstring>
#include <map>
#include <optional>
#include <variant>
#include <vector>

#include "audio/background_work.h"
#include "audio/mixer_device.h"
#include "audio/sound_slot.h"
#include "audio/source_settings.h"
#include "audio/wav_chunks.h"
#include "synth/block_memory.h"

namespace lullbrook {

int32_t VolumeGain(int32_t volume) {
  const int32_t clamped = std::clamp(volume, 0, 100);
  if (clamped == 0) return -10000;
  if (clamped == 100) return 0;
  return static_cast<int32_t>(std::trunc(2000.0 * std::log10(1000.0 * clamped))) - 10000;
}

namespace {

using std::chrono::milliseconds;

// How long start-up waits for the default output before it gives up.
constexpr milliseconds kOpenBound{4000};
// How often a lost output is looked for again.
constexpr milliseconds kReopenInterval{1000};

// Full scale of a 16-bit sample.
constexpr double kFullScale = 32767.0;
// Where several sounds together could pass full scale, the mix is turned down
// until their peaks sum to this share of it, leaving room for the resampler's
// overshoot.
constexpr double kHeadroom = 0.9;

double GainFactorOf(int32_t volume) { return std::pow(10.0, VolumeGain(volume) / 2000.0); }

// The sample at byte `at` of 16-bit little-endian samples, read with one
// 16-bit load (swapped on a big-endian processor).
int32_t SampleAt(std::span<const uint8_t> samples, size_t at) {
  uint16_t bits;
  std::memcpy(&bits, samples.data() + at, sizeof bits);
  if constexpr (std::endian::native == std::endian::big) bits = (bits << 8 | bits >> 8) & 0xffff;
  return static_cast<int16_t>(bits);
}

// The largest magnitude among 16-bit little-endian samples. Eight running
// peaks over eight samples at a time let the compiler scan a brown noise's
// millions of samples a vector at a time.
int32_t PeakOf(std::span<const uint8_t> samples) {
  constexpr size_t kRun = 8;
  std::array<int32_t, kRun> peaks{};
  size_t at = 0;
  for (; at + 2 * kRun <= samples.size(); at += 2 * kRun)
    for (size_t k = 0; k < kRun; ++k)
      peaks[k] = std::max(peaks[k], std::abs(SampleAt(samples, at + 2 * k)));
  for (; at + 1 < samples.size(); at += 2)
    peaks[0] = std::max(peaks[0], std::abs(SampleAt(samples, at)));
  return *std::max_element(peaks.begin(), peaks.end());
}

// What the output remembers of a loaded slot, and the voice that plays it on
// the device while there is one. The samples are kept in a block mapped for
// them alone, in huge pages where the system offers them, so that keeping a
// brown noise's 9 MB costs a PLAY press a handful of page faults, not
// thousands, and gives the memory back when the slot is freed.
struct RememberedSlot {
  int32_t channels;
  int32_t sample_rate;
  std::pmr::vector<uint8_t> samples;
  int32_t peak = 0;
  bool started = false;
  bool loop = false;
  double gain_factor = 1.0;
  int32_t rate = 0;  // 0 until set: the written rate
  std::optional<SoundSlot> voice;

  WavSound Sound() const { return {channels, sample_rate, samples}; }

  // Gives the slot a voice on the current device, playing as it was.
  bool LoadOnDevice(const SourceSettings& settings) {
    voice.reset();
    std::optional<SoundSlot> loaded = SoundSlot::Load(Sound(), settings);
    if (!loaded) return false;
    voice.emplace(std::move(*loaded));
    if (rate > 0) voice->SetFrequency(rate);
    if (started && loop) voice->Play(loop, gain_factor);
    return true;
  }
};

// The default output, opened on a thread of its own.
using Reopening = BackgroundWork<std::unique_ptr<MixerDevice>>;

// The gain of the whole mix. A sound started alone plays at its written
// level; several together are turned down as far as needed for the sum of
// their peaks at their volumes to stay below full scale, so that the mix
// never reaches it, however their waves meet.
double MixGainOf(const std::map<SlotId, RememberedSlot>& slots) {
  int32_t started = 0;
  double peaks = 0.0;
  for (const auto& [number, slot] : slots) {
    if (!slot.started) continue;
    ++started;
    peaks += slot.peak * slot.gain_factor;
  }
  if (started <= 1) return 1.0;
  return std::min(1.0, kHeadroom * kFullScale / peaks);
}

}  // namespace

struct AudioOutput::Device {
  std::unique_ptr<MixerDevice> mixer;  // null while the sound system is away
  SourceSettings settings;
  std::map<SlotId, RememberedSlot> slots;
  std::unique_ptr<Reopening> reopening;
  std::chrono::steady_clock::time_point last_try;

  Device(std::unique_ptr<MixerDevice> opened, SourceSettings measured)
      : mixer(std::move(opened)), settings(measured) {}

  ~Device() { DropMixer(); }

  // The slot, with the mixer's context current; null for an empty slot.
  RememberedSlot* Find(SlotId slot) {
    const auto found = slots.find(slot);
    if (found == slots.end()) return nullptr;
    if (mixer) mixer->MakeCurrent();
    return &found->second;
  }

  // Sets the gain of the whole mix after a slot started, stopped or changed
  // its volume.
  void Balance() {
    if (!mixer) return;
    mixer->MakeCurrent();
    alListenerf(AL_GAIN, static_cast<float>(MixGainOf(slots)));
  }

  // Silences every voice and lets the device go; the slots stay remembered.
  void DropMixer() {
    if (!mixer) return;
    mixer->MakeCurrent();
    for (auto& [number, slot] : slots) slot.voice.reset();
    mixer.reset();
  }

  // Takes a reopened output and makes every slot sound on it as it did.
  void TakeMixer(std::unique_ptr<MixerDevice> reopened) {
    mixer = std::move(reopened);
    mixer->MakeCurrent();
    for (auto& [number, slot] : slots) slot.LoadOnDevice(settings);
    Balance();
  }

  // A reopened output once it is there; starts a new attempt when the last
  // one failed long enough ago.
  void Reopen() {
    if (reopening) {
      std::optional<std::unique_ptr<MixerDevice>> reopened = reopening->Collect(milliseconds(0));
      if (!reopened) return;
      reopening.reset();
      if (*reopened) return TakeMixer(std::move(*reopened));
    }
    const auto now = std::chrono::steady_clock::now();
    if (now - last_try < kReopenInterval) return;
    last_try = now;
    reopening = std::make_unique<Reopening>(&MixerDevice::OpenDefault);
  }
};

std::unique_ptr<AudioOutput> AudioOutput::OpenAudio() {
  struct Opened {
    std::unique_ptr<MixerDevice> mixer;
    SourceSettings settings;
  };
  BackgroundWork<Opened> opening([] {
    std::unique_ptr<MixerDevice> mixer = MixerDevice::OpenDefault();
    if (!mixer) return Opened{};
    return Opened{std::move(mixer), SourceSettings::Measure()};
  });
  std::optional<Opened> opened = opening.Collect(kOpenBound);
  if (!opened || !opened->mixer) return nullptr;
  return std::unique_ptr<AudioOutput>(
      new AudioOutput(std::make_unique<Device>(std::move(opened->mixer), opened->settings)));
}

std::unique_ptr<AudioOutput> AudioOutput::OpenLoopback(int32_t sample_rate) {
  std::unique_ptr<MixerDevice> mixer = MixerDevice::OpenLoopback(ALC_SHORT_SOFT, sample_rate);
  if (!mixer) return nullptr;
  const SourceSettings settings = SourceSettings::Measure();
  return std::unique_ptr<AudioOutput>(
      new AudioOutput(std::make_unique<Device>(std::move(mixer), settings)));
}

AudioOutput::AudioOutput(std::unique_ptr<Device> device) : device_(std::move(device)) {}

AudioOutput::~AudioOutput() = default;

bool AudioOutput::LoadSlot(SlotId slot, std::span<const uint8_t> image) {
  FreeSlot(slot);
  const auto read = ReadWavChunks(image);
  const WavSound* sound = std::get_if<WavSound>(&read);
  if (sound == nullptr) return false;
  RememberedSlot remembered{.channels = sound->channels,
                            .sample_rate = sound->sample_rate,
                            .samples = std::pmr::vector<uint8_t>(
                                sound->samples.begin(), sound->samples.end(), LargeBlockMemory()),
                            .peak = PeakOf(sound->samples),
                            .voice = std::nullopt};
  if (device_->mixer) {
    device_->mixer->MakeCurrent();
    if (!remembered.LoadOnDevice(device_->settings)) return false;
  }
  device_->slots.emplace(slot, std::move(remembered));
  return true;
}

void AudioOutput::FreeSlot(SlotId slot) {
  if (device_->Find(slot) == nullptr) return;
  device_->slots.erase(slot);
  device_->Balance();
}

void AudioOutput::PlaySlot(SlotId slot, Looping looping, int32_t volume) {
  RememberedSlot* sound = device_->Find(slot);
  if (sound == nullptr) return;
  sound->started = true;
  sound->loop = looping == Looping::kForever;
  sound->gain_factor = GainFactorOf(volume);
  device_->Balance();
  if (sound->voice) sound->voice->Play(sound->loop, sound->gain_factor);
}

void AudioOutput::SetSlotFrequency(SlotId slot, int32_t rate) {
  RememberedSlot* sound = device_->Find(slot);
  if (sound == nullptr || rate <= 0) return;
  sound->rate = rate;
  if (sound->voice) sound->voice->SetFrequency(rate);
}

void AudioOutput::SetSlotVolume(SlotId slot, int32_t volume) {
  RememberedSlot* sound = device_->Find(slot);
  if (sound == nullptr) return;
  sound->gain_factor = GainFactorOf(volume);
  device_->Balance();
  if (sound->voice) sound->voice->SetGainFactor(sound->gain_factor);
}

bool AudioOutput::IsSlotLoaded(SlotId slot) const { return device_->slots.contains(slot); }

bool AudioOutput::IsSlotPlaying(SlotId slot) const {
  const RememberedSlot* sound = device_->Find(slot);
  if (sound == nullptr) return false;
  return sound->voice ? sound->voice->IsPlaying() : sound->started && sound->loop;
}

void AudioOutput::KeepSounding() {
  if (device_->mixer && device_->mixer->IsConnected()) return;
  device_->DropMixer();
  device_->Reopen();
}

void AudioOutput::RenderInto(std::span<int16_t> stereo_frames) {
  device_->mixer->Render(stereo_frames.data(), static_cast<int32_t>(stereo_frames.size() / 2));
}

}  // namespace lullbrook
