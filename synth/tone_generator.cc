#include "synth/tone_generator.h"

#include <bit>
#include <cmath>

#include "synth/exact_arithmetic.h"
#include "synth/wav_writer.h"

namespace lullbrook {
namespace {

// The single-precision value one unit below the float nearest to 2 pi. The
// sample values depend on it: the whole-period point of 432 Hz and 440 Hz
// falls slightly below zero, so those tones end on -4.
const double kAlmostTwoPi = std::bit_cast<float>(0x40C90FDAu);
constexpr double kAmplitude = 28000.0;
constexpr int32_t kBeepFrequency = 350;
constexpr int32_t kBeepSilentSamples = 5512;

// Runs the tone until the first upward zero crossing past `limit`, storing
// every sample from the first positive one on.
int32_t RunToneLoop(int16_t* samples, int32_t frequency, int32_t limit) {
  int32_t n = 0;
  int32_t skipped = 0;
  int32_t current = 0;
  bool started = false;
  while (true) {
    const int32_t previous = current;
    current = ToneSample(frequency, n);
    bool discarded = false;
    if (current > 0) {
      started = true;
    } else if (!started) {
      ++skipped;
      discarded = true;
    }
    if (previous <= 0 && current > 0 && n > limit) return n - skipped;
    if (!discarded) StoreSample(samples, n - skipped, current);
    ++n;
  }
}

}  // namespace

int32_t ToneSample(int32_t frequency, int32_t index) {
  const double phase = ((kAlmostTwoPi * frequency) * index) / kSampleRate;
  const float sine = static_cast<float>(std::sin(phase));
  return RoundToEven(kAmplitude * sine);
}

int32_t GenerateSineTone(int16_t* samples, int32_t frequency) {
  return RunToneLoop(samples, frequency, 1 * kSampleRate);
}

int32_t GenerateAlarmBeep(int16_t* samples) {
  int32_t count = RunToneLoop(samples, kBeepFrequency, (1 * kSampleRate) / 4);
  for (int32_t i = 0; i < kBeepSilentSamples; ++i) StoreSample(samples, count++, 0);
  return count;
}

}  // namespace lullbrook
