/*
 * Turns a recipe into a WAV image. SynthesizeSound obtains a buffer, GenerateSamples dispatches on
 * the generator to write the samples after the header, and the header is written last, once the
 * count is known. Image then spans the header and the samples.
 */
#include "synth/sound_recipe.h"

#include "synth/noise_generators.h"
#include "synth/tone_generator.h"
#include "synth/wav_writer.h"

namespace lullbrook {

int32_t GenerateSamples(const SoundRecipe& recipe, int16_t* samples, NoiseSource& noise) {
  switch (recipe.generator) {
    case Generator::kSineTone:
      return GenerateSineTone(samples, recipe.frequency);
    case Generator::kAlarmBeep:
      return GenerateAlarmBeep(samples);
    case Generator::kWhiteNoise:
      return GenerateWhiteNoise(samples, noise.random);
    case Generator::kBrownishNoise:
      return GenerateBrownishNoise(samples, noise.random);
    case Generator::kBrownNoise:
      return GenerateBrownNoise(samples, recipe.damping, noise.random, noise.clock);
  }
  // Reached only for a generator value outside the five enumerators, which gives an image of
  // header alone.
  return 0;
}

std::span<const uint8_t> SynthesizedSound::Image() const {
  // For example, 100 samples give 44 + 2 * 100 = 244 bytes.
  return {buffer.Data(), static_cast<size_t>(kWavHeaderBytes + 2 * sample_count)};
}

std::optional<SynthesizedSound> SynthesizeSound(const SoundRecipe& recipe, NoiseSource& noise,
                                                std::pmr::memory_resource* memory) {
  std::optional<SoundBuffer> buffer = SoundBuffer::Obtain(memory);
  if (!buffer) return std::nullopt;
  const int32_t count = GenerateSamples(recipe, ImageSamples(buffer->Data()), noise);
  WriteWavHeader(buffer->Data(), count);
  return SynthesizedSound{std::move(*buffer), count};
}

}  // namespace lullbrook
