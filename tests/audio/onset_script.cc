/*
 * Renders a recipe into a buffer of SoundBuffer's full sample capacity, brown noise seeded from
 * kBrownRowSeed and any other recipe through GenerateSamples, then trims the buffer to the count
 * returned.
 */
#include "tests/audio/onset_script.h"

#include "synth/noise_generators.h"

namespace lullbrook::test_support {

std::vector<int16_t> OnsetScriptSamples(const SoundRecipe& recipe) {
  std::vector<int16_t> samples(SoundBuffer::kSampleCapacity);
  NoiseSource noise;
  const int32_t count =
      recipe.generator == Generator::kBrownNoise
          ? GenerateSeededBrownNoise(samples.data(), recipe.damping, kBrownRowSeed, noise.random)
          : GenerateSamples(recipe, samples.data(), noise);
  samples.resize(static_cast<size_t>(count));
  return samples;
}

}  // namespace lullbrook::test_support
