#pragma once

#include <cstdint>
#include <memory_resource>
#include <optional>
#include <span>

#include "synth/elapsed_clock.h"
#include "synth/random_source.h"
#include "synth/sound_buffer.h"

namespace lullbrook {

// What the noise generators carry from one generation to the next: the
// random source's position and the elapsed clock's starting point.
struct NoiseSource {
  RandomSource random;
  ElapsedClock clock;
};

enum class Generator { kSineTone, kAlarmBeep, kWhiteNoise, kBrownishNoise, kBrownNoise };

// One generator with its parameters: the frequency of a tone in Hz, the
// damping factor K of a brown noise.
struct SoundRecipe {
  Generator generator;
  int32_t frequency = 0;
  double damping = 0.0;
};

inline constexpr SoundRecipe kAlarmBeepRecipe{Generator::kAlarmBeep, 350};

// Runs the recipe's generator into `samples`, which hold
// SoundBuffer::kSampleCapacity; the number of samples written.
int32_t GenerateSamples(const SoundRecipe& recipe, int16_t* samples, NoiseSource& noise);

// A generated WAV image, header included, still in its SoundBuffer.
struct SynthesizedSound {
  SoundBuffer buffer;
  int32_t sample_count;

  std::span<const uint8_t> Image() const;
};

// Obtains a SoundBuffer, runs the recipe's generator into it and writes the
// header. Returns nothing, having run no generator, when the buffer cannot be
// obtained.
std::optional<SynthesizedSound> SynthesizeSound(
    const SoundRecipe& recipe, NoiseSource& noise,
    std::pmr::memory_resource* memory = LargeBlockMemory());

}  // namespace lullbrook
