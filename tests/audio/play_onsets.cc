// Plays through the default audio output what check_onsets looks for in a
// recording of the sink, each part from silence to silence: the 440 Hz tone
// on a row; the alarm's beep; then a brown row, the tone beside it, a STOP
// of the tone while the brown row plays on, and a STOP of the brown row.
// The rows' sounds are written into their slots in place, as a PLAY writes
// them. Prints how long the tone beside the brown row played, in
// milliseconds from its PLAY to its STOP.
#include <chrono>
#include <cstdio>
#include <span>
#include <thread>
#include <vector>

#include "audio/audio_output.h"
#include "synth/sound_recipe.h"
#include "tests/audio/onset_script.h"

namespace lullbrook {
namespace {

constexpr SlotId kToneSlot{40};
constexpr SlotId kBrownSlot{41};
constexpr SlotId kBeepSlot{8};

void Wait() { std::this_thread::sleep_for(std::chrono::milliseconds(400)); }

bool WriteRow(AudioOutput& output, SlotId slot, const std::vector<int16_t>& samples) {
  const auto copy = [&](std::span<int16_t> room) {
    std::copy(samples.begin(), samples.end(), room.begin());
    return static_cast<int32_t>(samples.size());
  };
  return output.WriteSlot(slot, static_cast<int32_t>(samples.size()), 44100, copy);
}

int PlayOnsets() {
  std::unique_ptr<AudioOutput> output = AudioOutput::OpenAudio();
  if (!output) return std::fprintf(stderr, "play_onsets: no audio output\n"), 1;
  const std::vector<int16_t> tone = test_support::OnsetScriptSamples(test_support::kOnsetTone);
  const std::vector<int16_t> brown =
      test_support::OnsetScriptSamples({Generator::kBrownNoise, 0, 0.99});
  NoiseSource noise;
  const std::optional<SynthesizedSound> beep = SynthesizeSound(kAlarmBeepRecipe, noise);
  if (!beep || !output->LoadSlot(kBeepSlot, beep->Image(), Stream::kAlarm) ||
      !WriteRow(*output, kToneSlot, tone) || !WriteRow(*output, kBrownSlot, brown)) {
    return std::fprintf(stderr, "play_onsets: a sound could not be loaded\n"), 1;
  }
  Wait();
  output->PlaySlot(kToneSlot, Looping::kForever, test_support::kOnsetToneVolume);
  Wait();
  output->FreeSlot(kToneSlot);
  Wait();
  output->PlaySlot(kBeepSlot, Looping::kForever, 100);
  Wait();
  output->FreeSlot(kBeepSlot);
  Wait();
  output->PlaySlot(kBrownSlot, Looping::kForever, test_support::kBrownRowVolume);
  Wait();
  if (!WriteRow(*output, kToneSlot, tone)) return 1;
  const auto played = std::chrono::steady_clock::now();
  output->PlaySlot(kToneSlot, Looping::kForever, test_support::kBesideToneVolume);
  Wait();
  output->FreeSlot(kToneSlot);
  std::printf(
      "%.1f\n",
      std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - played).count());
  Wait();
  output->FreeSlot(kBrownSlot);
  Wait();
  return 0;
}

}  // namespace
}  // namespace lullbrook

int main() { return lullbrook::PlayOnsets(); }
