// Plays the 440 Hz tone in a row's slot of the default audio output for a
// number of seconds: the program's own sound path, for recording through a
// real sound server.
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>

#include "audio/audio_output.h"
#include "synth/sound_recipe.h"

int main(int argc, char** argv) {
  const int seconds = argc > 1 ? std::atoi(argv[1]) : 2;
  std::unique_ptr<lullbrook::AudioOutput> output = lullbrook::AudioOutput::OpenAudio();
  if (!output) {
    std::fprintf(stderr, "play_slot_tone: no audio output could be opened\n");
    return 1;
  }
  lullbrook::NoiseSource noise;
  const auto tone = lullbrook::SynthesizeSound({lullbrook::Generator::kSineTone, 440}, noise);
  constexpr lullbrook::SlotId kSlot{40};
  if (!tone || !output->LoadSlot(kSlot, tone->Image())) {
    std::fprintf(stderr, "play_slot_tone: the tone could not be loaded\n");
    return 1;
  }
  output->PlaySlot(kSlot, lullbrook::Looping::kForever, 100);
  output->SetSlotFrequency(kSlot, 44100);
  std::this_thread::sleep_for(std::chrono::seconds(seconds));
  return 0;
}
