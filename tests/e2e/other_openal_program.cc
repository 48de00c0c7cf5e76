// Another program that plays through OpenAL Soft, the way many small games
// and players on a desktop do: a looping 660 Hz tone on OpenAL's default
// device (on a desktop, the sound server), until its time is up or it is
// asked to end. The end-to-end tests use it to leave a mixer setting behind
// for "an OpenAL program" before Lullbrook starts.
// Usage: other_openal_program SECONDS
#include <AL/al.h>
#include <AL/alc.h>

#include <chrono>
#include <cmath>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <numbers>
#include <thread>
#include <vector>

namespace {

constexpr int32_t kRate = 44100;
constexpr double kToneHz = 660.0;
constexpr double kAmplitude = 12000.0;

volatile std::sig_atomic_t end_requested = 0;

void RequestEnd(int) { end_requested = 1; }

// One second of the tone: a whole number of waves, so that it loops without a
// seam.
std::vector<int16_t> OneSecondOfTone() {
  std::vector<int16_t> samples(kRate);
  for (size_t i = 0; i < samples.size(); ++i) {
    samples[i] = static_cast<int16_t>(
        std::lround(kAmplitude * std::sin(2.0 * std::numbers::pi * kToneHz * i / kRate)));
  }
  return samples;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: other_openal_program SECONDS\n");
    return 2;
  }
  std::signal(SIGTERM, RequestEnd);
  std::signal(SIGINT, RequestEnd);
  ALCdevice* device = alcOpenDevice(nullptr);
  ALCcontext* context = device != nullptr ? alcCreateContext(device, nullptr) : nullptr;
  if (context == nullptr || alcMakeContextCurrent(context) == ALC_FALSE) {
    std::fprintf(stderr, "other_openal_program: no OpenAL device\n");
    return 1;
  }
  const std::vector<int16_t> tone = OneSecondOfTone();
  ALuint buffer = 0;
  ALuint source = 0;
  alGenBuffers(1, &buffer);
  alBufferData(buffer, AL_FORMAT_MONO16, tone.data(),
               static_cast<ALsizei>(tone.size() * sizeof(int16_t)), kRate);
  alGenSources(1, &source);
  alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
  alSourcei(source, AL_LOOPING, AL_TRUE);
  alSourcePlay(source);
  const auto until = std::chrono::steady_clock::now() + std::chrono::seconds(std::atoi(argv[1]));
  while (end_requested == 0 && std::chrono::steady_clock::now() < until) {
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  alSourceStop(source);
  alDeleteSources(1, &source);
  alDeleteBuffers(1, &buffer);
  alcMakeContextCurrent(nullptr);
  alcDestroyContext(context);
  alcCloseDevice(device);
  return 0;
}
