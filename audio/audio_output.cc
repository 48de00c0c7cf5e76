#include "audio/audio_output.h"

#include <algorithm>
#include <array>
#include <chrono>
#include <cmath>
#include <map>
#include <new>
#include <optional>
#include <variant>

#include "audio/background_work.h"
#include "audio/mixer.h"
#include "audio/sound_stage.h"
#include "audio/source_settings.h"
#include "audio/stream_delivery.h"
#include "audio/wav_chunks.h"

namespace lullbrook {

int32_t VolumeDecibels(int32_t volume) {
  const int32_t clamped = std::clamp(volume, 0, 100);
  if (clamped == 0) return -10000;
  if (clamped == 100) return 0;
  return static_cast<int32_t>(std::trunc(2000.0 * std::log10(1000.0 * clamped))) - 10000;
}

double GainFactorOf(int32_t volume) { return std::pow(10.0, VolumeDecibels(volume) / 2000.0); }

namespace {

// How long start-up waits for a sound server, or OpenAL Soft's own output,
// to answer before it gives up.
constexpr std::chrono::milliseconds kOpenBound{4000};

// The largest magnitude of the sound's samples, 1 for full scale.
double PeakOf(const WavSound& sound) {
  int32_t peak = 0;
  for (size_t at = 0; at + 1 < sound.samples.size(); at += 2) {
    const auto sample = static_cast<int16_t>(sound.samples[at] | sound.samples[at + 1] << 8);
    peak = std::max(peak, std::abs(int32_t{sample}));
  }
  return peak / 32768.0;
}

}  // namespace

// The whole output: where the voices are mixed, and where the mix goes.
struct AudioOutput::State {
  // Mixed in the program, limited, and rendered on demand.
  std::unique_ptr<SoundStage> stage;
  // Or mixed and played by OpenAL Soft's own output, both streams on it.
  std::unique_ptr<Mixer> listed_output;
  // Takes the stage's streams to the sound server; gone before the stage.
  std::unique_ptr<StreamDelivery> delivery;

  ~State() { delivery.reset(); }

  Mixer& MixerOf(Stream stream) { return stage ? stage->MixerOf(stream) : *listed_output; }

  // Each loaded slot's stream and volume. OpenAL Soft's own output mixes both
  // streams on one device, so the stream is kept here, not told by the mixer.
  struct Loaded {
    Stream stream;
    int32_t volume = 100;
  };
  std::map<SlotId, Loaded> loaded;
  // Each stream's gain on top of its slots' volumes.
  std::array<double, 2> stream_gains = {1.0, 1.0};

  static size_t IndexOf(Stream stream) { return stream == Stream::kSounds ? 0 : 1; }

  // The slot's voice and what was loaded into it; a null voice for an empty
  // slot.
  std::pair<Voice*, Loaded*> Find(SlotId slot) {
    const auto found = loaded.find(slot);
    if (found == loaded.end()) return {nullptr, nullptr};
    return {MixerOf(found->second.stream).Find(slot), &found->second};
  }

  // The amplitude factor a slot at `volume` plays at on `stream`.
  double GainFactorOn(Stream stream, int32_t volume) const {
    return GainFactorOf(volume) * stream_gains[IndexOf(stream)];
  }

  // The written peak of each loaded beep (1 is full scale), and its peak at
  // its volume once started.
  struct BeepPeak {
    double written;
    double sounding = 0.0;
  };
  std::map<SlotId, BeepPeak> beep_peaks;

  // Corks or uncorks the stream after its voices changed, or has the change
  // heard at once on a stream that flows.
  void Changed(Stream stream) {
    if (delivery) delivery->SetSounding(stream, MixerOf(stream).AnySounding());
  }

  // Has a change of volume or rate heard at once on a stream that flows;
  // whether it was.
  bool Remix(Stream stream) { return delivery && delivery->Remix(stream); }

  // Sets the slot's volume, heard once the stream is remixed.
  void SetVolume(SlotId slot, Voice& voice, Loaded& loaded, int32_t volume) {
    loaded.volume = volume;
    const double gain_factor = GainFactorOn(loaded.stream, volume);
    SetBeepPeak(slot, gain_factor);
    voice.SetGainFactor(gain_factor);
  }

  // Tells the stage how loud the loudest beep now sounds.
  void SetBeepPeak(SlotId slot, std::optional<double> gain_factor) {
    const auto found = beep_peaks.find(slot);
    if (found == beep_peaks.end()) return;
    if (gain_factor) {
      found->second.sounding = found->second.written * *gain_factor;
    } else {
      beep_peaks.erase(found);
    }
    double loudest = 0.0;
    for (const auto& [number, peak] : beep_peaks) loudest = std::max(loudest, peak.sounding);
    if (stage) stage->SetBeepPeak(loudest);
  }
};

namespace {

// OpenAL Soft's own output, where no PulseAudio-protocol server answers.
std::unique_ptr<Mixer> OpenListedOutput(const SourceSettings& settings) {
  BackgroundWork<std::unique_ptr<MixerDevice>> opening(&MixerDevice::OpenListedOutput);
  std::optional<std::unique_ptr<MixerDevice>> device = opening.Collect(kOpenBound);
  if (!device || !*device) return nullptr;
  return std::make_unique<Mixer>(std::move(*device), settings);
}

}  // namespace

std::unique_ptr<AudioOutput> AudioOutput::OpenAudio() {
  // The server is asked first, before OpenAL Soft, which would wait on a
  // silent one for good.
  StreamDelivery::Opening opening;
  std::unique_ptr<StreamDelivery> delivery = StreamDelivery::Open(kOpenBound, opening);
  if (opening == StreamDelivery::Opening::kNoAnswer) return nullptr;
  const SourceSettings settings = SourceSettings::Measure();
  auto state = std::make_unique<State>();
  if (delivery) {
    state->stage = SoundStage::Open(MixerDevice::kMixerRate, settings);
    if (!state->stage) return nullptr;
    delivery->Deliver(*state->stage);
    state->delivery = std::move(delivery);
  } else {
    state->listed_output = OpenListedOutput(settings);
    if (!state->listed_output) return nullptr;
  }
  return std::unique_ptr<AudioOutput>(new AudioOutput(std::move(state)));
}

std::unique_ptr<AudioOutput> AudioOutput::OpenLoopback(int32_t sample_rate) {
  auto state = std::make_unique<State>();
  state->stage = SoundStage::Open(sample_rate, SourceSettings::Measure());
  if (!state->stage) return nullptr;
  return std::unique_ptr<AudioOutput>(new AudioOutput(std::move(state)));
}

AudioOutput::AudioOutput(std::unique_ptr<State> state) : state_(std::move(state)) {}

AudioOutput::~AudioOutput() = default;

bool AudioOutput::LoadSlot(SlotId slot, std::span<const uint8_t> image, Stream stream) {
  FreeSlot(slot);
  const auto read = ReadWavChunks(image);
  const WavSound* sound = std::get_if<WavSound>(&read);
  if (sound == nullptr) return false;
  // Memory refused for the voice leaves this slot empty and everything else
  // sounding.
  try {
    if (stream == Stream::kAlarm)
      state_->beep_peaks.insert_or_assign(slot, State::BeepPeak{PeakOf(*sound)});
    if (!state_->MixerOf(stream).Load(slot, *sound)) return false;
    state_->loaded.insert_or_assign(slot, State::Loaded{stream});
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

bool AudioOutput::WriteSlot(SlotId slot, int32_t capacity, int32_t sample_rate,
                            const SampleWriter& write) {
  FreeSlot(slot);
  try {
    if (!state_->MixerOf(Stream::kSounds).Write(slot, capacity, sample_rate, write)) return false;
    state_->loaded.insert_or_assign(slot, State::Loaded{Stream::kSounds});
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

void AudioOutput::FreeSlot(SlotId slot) {
  state_->SetBeepPeak(slot, std::nullopt);
  const auto found = state_->loaded.find(slot);
  if (found == state_->loaded.end()) return;
  const Stream stream = found->second.stream;
  state_->loaded.erase(found);
  if (!state_->MixerOf(stream).Free(slot)) return;
  // The rows that sound on go on without a jump where they can; the last
  // voice gone corks the stream.
  if (!state_->MixerOf(stream).AnySounding() || !state_->Remix(stream)) state_->Changed(stream);
}

void AudioOutput::PlaySlot(SlotId slot, Looping looping, int32_t volume) {
  const auto [voice, loaded] = state_->Find(slot);
  if (voice == nullptr) return;
  loaded->volume = volume;
  const double gain_factor = state_->GainFactorOn(loaded->stream, volume);
  state_->SetBeepPeak(slot, gain_factor);
  voice->Play(looping == Looping::kForever, gain_factor);
  state_->Changed(loaded->stream);
}

void AudioOutput::SetSlotFrequency(SlotId slot, int32_t rate) {
  const auto [voice, loaded] = state_->Find(slot);
  if (voice == nullptr) return;
  voice->SetRate(rate);
  state_->Remix(loaded->stream);
}

void AudioOutput::SetSlotVolume(SlotId slot, int32_t volume) {
  const auto [voice, loaded] = state_->Find(slot);
  if (voice == nullptr) return;
  state_->SetVolume(slot, *voice, *loaded, volume);
  state_->Remix(loaded->stream);
}

void AudioOutput::SetStreamGain(Stream stream, double gain_factor) {
  // A NaN is taken for silence, as anything below 0 is.
  state_->stream_gains[State::IndexOf(stream)] =
      gain_factor > 0.0 ? std::min(gain_factor, 1.0) : 0.0;
  for (auto& [slot, loaded] : state_->loaded) {
    if (loaded.stream != stream) continue;
    Voice* voice = state_->MixerOf(stream).Find(slot);
    if (voice != nullptr) state_->SetVolume(slot, *voice, loaded, loaded.volume);
  }
  state_->Remix(stream);
}

void AudioOutput::CheckAlarmHearing() {
  if (state_->delivery) state_->delivery->CheckAlarmHearing();
}

AlarmHearing AudioOutput::AlarmHearingFound() const {
  return state_->delivery ? state_->delivery->Hearing() : AlarmHearing::kUnknown;
}

bool AudioOutput::IsSlotLoaded(SlotId slot) const { return state_->Find(slot).first != nullptr; }

bool AudioOutput::IsSlotPlaying(SlotId slot) const {
  const Voice* voice = state_->Find(slot).first;
  return voice != nullptr && voice->IsPlaying();
}

void AudioOutput::Render(std::span<int16_t> stereo_frames) {
  if (state_->stage) state_->stage->Render(stereo_frames);
}

}  // namespace lullbrook
