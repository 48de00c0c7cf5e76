// Plays the 440 Hz tone in a row's slot of the audio output as the program
// opens it on Windows, and asks how the alarm would be heard: as the mixer
// stands, then with the alarm's session set as a user might set it (through a
// client of this program's own in that session, as the volume mixer would);
// at a line on standard input plays the tone in an alarm's slot instead; at
// the next, frees that and stays idle, until a last line or the end of the
// input: the program's own sound path through WASAPI, both streams, for
// recording through the sound server behind it. Says "sounding", each
// hearing found, "alarm sounding" and "idle" as each comes, on standard
// output.
// Usage: wasapi_slot_tone
// Exits 0 when the output opened with the program's own delivery (only it
// answers how the alarm is heard) and every hearing was the one expected, 1
// otherwise.
// windows.h first, kept there from the formatter's sorting: the headers below
// need its types.
// clang-format off
#include <windows.h>
// clang-format on
#include <audioclient.h>
#include <audiopolicy.h>
#include <mmdeviceapi.h>
#include <wrl/client.h>

#include <array>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>

#include "audio/audio_output.h"
#include "audio/wasapi_delivery.h"
#include "synth/sound_recipe.h"

namespace lullbrook {
namespace {

using Microsoft::WRL::ComPtr;
using std::chrono::milliseconds;

constexpr SlotId kRowSlot{40};
constexpr SlotId kAlarmSlot{8};
// How long the delivery's thread may take to read the mixer.
constexpr milliseconds kHearingBound{10'000};

// The alarm's session as a user might set it, and what the delivery must find.
struct SessionCase {
  const char* name;
  bool muted;
  float level;
  AlarmHearing expected;
};
constexpr std::array<SessionCase, 4> kSessionCases = {{
    {"muted", true, 1.0f, AlarmHearing::kStreamMuted},
    {"at 5%", false, 0.05f, AlarmHearing::kStreamTooLow},
    {"at 50%", false, 0.5f, AlarmHearing::kHeard},
    {"back at 100%", false, 1.0f, AlarmHearing::kHeard},
}};

void Say(const std::string& what) {
  std::puts(what.c_str());
  std::fflush(stdout);
}

std::string NameOf(AlarmHearing hearing) {
  if (hearing == AlarmHearing::kHeard) return "heard";
  if (hearing == AlarmHearing::kUnknown) return "unknown";
  return std::string(HearingWarning(hearing));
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

// A client of this program's own in the alarm's session on the default
// output, and the session's volume through it.
struct AlarmSession {
  ComPtr<IAudioClient> client;
  ComPtr<ISimpleAudioVolume> volume;
};

AlarmSession OpenAlarmSession() {
  AlarmSession session;
  ComPtr<IMMDeviceEnumerator> enumerator;
  ComPtr<IMMDevice> device;
  WAVEFORMATEX* format = nullptr;
  if (FAILED(CoInitializeEx(nullptr, COINIT_MULTITHREADED)) ||
      FAILED(CoCreateInstance(__uuidof(MMDeviceEnumerator), nullptr, CLSCTX_ALL,
                              IID_PPV_ARGS(&enumerator))) ||
      FAILED(enumerator->GetDefaultAudioEndpoint(eRender, eConsole, &device)) ||
      FAILED(device->Activate(__uuidof(IAudioClient), CLSCTX_ALL, nullptr,
                              reinterpret_cast<void**>(session.client.GetAddressOf()))) ||
      FAILED(session.client->GetMixFormat(&format))) {
    return {};
  }
  const HRESULT initialized = session.client->Initialize(AUDCLNT_SHAREMODE_SHARED, 0, 1'000'000, 0,
                                                         format, &kAlarmSessionId);
  CoTaskMemFree(format);
  if (FAILED(initialized) || FAILED(session.client->GetService(IID_PPV_ARGS(&session.volume)))) {
    return {};
  }
  return session;
}

// Whether the delivery finds every case as expected.
bool FindsSessionCases(AudioOutput& output) {
  const AlarmSession session = OpenAlarmSession();
  if (session.volume == nullptr) {
    Say("the alarm's session could not be opened");
    return false;
  }
  bool all_found = true;
  for (const SessionCase& each : kSessionCases) {
    session.volume->SetMute(each.muted, nullptr);
    session.volume->SetMasterVolume(each.level, nullptr);
    const AlarmHearing found = AwaitHearing(output);
    Say("alarm hearing with its session " + std::string(each.name) + ": " + NameOf(found));
    all_found = all_found && found == each.expected;
  }
  return all_found;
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
  Say("alarm hearing: " + NameOf(hearing));
  const bool cases_found = FindsSessionCases(*output);
  AwaitLine();
  output->FreeSlot(kRowSlot);
  output->PlaySlot(kAlarmSlot, Looping::kForever, 100);
  Say("alarm sounding");
  AwaitLine();
  output->FreeSlot(kAlarmSlot);
  Say("idle");
  AwaitLine();
  return hearing == AlarmHearing::kHeard && cases_found ? 0 : 1;
}

}  // namespace
}  // namespace lullbrook

int main() { return lullbrook::PlayTone(); }
