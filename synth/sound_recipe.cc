#include "synth/sound_recipe.h"

#include "synth/noise_generators.h"
#include "synth/tone_generator.h"
#include "synth/wav_writer.h"

namespace lullbrook {
namespace {

int32_t RunGenerator(const SoundRecipe& recipe, uint8_t* buffer, NoiseSource& noise) {
  switch (recipe.generator) {
    case Generator::kSineTone:
      return GenerateSineTone(buffer, recipe.frequency);
    case Generator::kAlarmBeep:
      return GenerateAlarmBeep(buffer);
    case Generator::kWhiteNoise:
      return GenerateWhiteNoise(buffer, noise.random);
    case Generator::kBrownishNoise:
      return GenerateBrownishNoise(buffer, noise.random);
    case Generator::kBrownNoise:
      return GenerateBrownNoise(buffer, recipe.damping, noise.random, noise.clock);
  }
  return 0;
}

}  // namespace

std::span<const uint8_t> SynthesizedSound::Image() const {
  return {buffer.Data(), static_cast<size_t>(kWavHeaderBytes + 2 * sample_count)};
}

std::optional<SynthesizedSound> SynthesizeSound(const SoundRecipe& recipe, NoiseSource& noise,
                                                std::pmr::memory_resource* memory) {
  std::optional<SoundBuffer> buffer = SoundBuffer::Obtain(memory);
  if (!buffer) return std::nullopt;
  const int32_t count = RunGenerator(recipe, buffer->Data(), noise);
  WriteWavHeader(buffer->Data(), count);
  return SynthesizedSound{std::move(*buffer), count};
}

}  // namespace lullbrook
