// Plays the 440 Hz tone in a row's slot of the audio output as the program
// opens it on Windows and asks how the alarm would be heard; at a line on
// standard input plays the tone in an alarm's slot instead; at the next, frees
// that and stays idle, until a last line or the end of the input: the
// program's own sound path through WASAPI, both streams, for recording
// through the sound server behind it. Says "sounding", the alarm's hearing,
// "alarm sounding" and "idle" as each comes, on standard output.
// Usage: wasapi_slot_tone
// Exits 0 when the output opened with the program's own delivery (only it
// answers how the alarm is heard) and the answer was kHeard, 1 otherwise.
#include <array>
#include <chrono>
#include <cstdio>
#include <string_view>
#include <thread>

#include "audio/audio_output.h"
#include "synth/sound_recipe.h"

namespace lullbrook {
namespace {

using std::chrono::milliseconds;

constexpr SlotId kRowSlot{40};
constexpr SlotId kAlarmSlot{8};
// How long the delivery's thread may take to read the mixer.
constexpr milliseconds kHearingBound{10'000};

void Say(const char* what) {
  std::puts(what);
  std::fflush(stdout);
}

AlarmHearing AwaitHearing(AudioOutput& output) {
  output.CheckAlarmHearing();
  const auto deadline = std::chrono::steady_clock::now() + kHearingBound;
  while (output.AlarmHearingFound() == AlarmHearing::kUnknown &&
         std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(milliseconds(10));
  }
  return output.AlarmHearingFound();
}

// Until a line comes on standard input, or its end.
void AwaitLine() {
  std::array<char, 64> line;
  std::fgets(line.data(), line.size(), stdin);
}

int PlayTone() {
  std::unique_ptr<AudioOutput> output = AudioOutput::OpenAudio();
  if (!output) return std::fprintf(stderr, "wasapi_slot_tone: no audio output\n"), 1;
  NoiseSource noise;
  const auto tone = SynthesizeSound({Generator::kSineTone, 440}, noise);
  if (!tone || !output->LoadSlot(kRowSlot, tone->Image()) ||
      !output->LoadSlot(kAlarmSlot, tone->Image(), Stream::kAlarm)) {
    return std::fprintf(stderr, "wasapi_slot_tone: the tone could not be loaded\n"), 1;
  }
  output->PlaySlot(kRowSlot, Looping::kForever, 100);
  Say("sounding");
  const AlarmHearing hearing = AwaitHearing(*output);
  // Heard, not known, or the warning the window would show.
  const std::string_view warning = HearingWarning(hearing);
  std::printf("alarm hearing: %s\n", hearing == AlarmHearing::kHeard     ? "heard"
                                     : hearing == AlarmHearing::kUnknown ? "unknown"
                                                                         : warning.data());
  std::fflush(stdout);
  AwaitLine();
  output->FreeSlot(kRowSlot);
  output->PlaySlot(kAlarmSlot, Looping::kForever, 100);
  Say("alarm sounding");
  AwaitLine();
  output->FreeSlot(kAlarmSlot);
  Say("idle");
  AwaitLine();
  return hearing == AlarmHearing::kHeard ? 0 : 1;
}

}  // namespace
}  // namespace lullbrook

int main() { return lullbrook::PlayTone(); }
