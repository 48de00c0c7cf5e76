#include <benchmark/benchmark.h>

#include "synth/sound_recipe.h"

namespace lullbrook {
namespace {

// One whole generation as a PLAY press pays for it: obtain the block, run the
// generator, write the header, release the block.
void BM_Synthesize(benchmark::State& state, SoundRecipe recipe) {
  NoiseSource noise;
  for (auto _ : state) {
    auto sound = SynthesizeSound(recipe, noise);
    benchmark::DoNotOptimize(sound->sample_count);
  }
}

BENCHMARK_CAPTURE(BM_Synthesize, BrownNoise099, SoundRecipe{Generator::kBrownNoise, 0, 0.99})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Synthesize, BrownNoise093, SoundRecipe{Generator::kBrownNoise, 0, 0.93})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Synthesize, BrownishNoise, SoundRecipe{Generator::kBrownishNoise})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Synthesize, WhiteNoise, SoundRecipe{Generator::kWhiteNoise})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Synthesize, Sine440, SoundRecipe{Generator::kSineTone, 440})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Synthesize, Sine432, SoundRecipe{Generator::kSineTone, 432})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Synthesize, Sine46, SoundRecipe{Generator::kSineTone, 46})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_Synthesize, AlarmBeep, kAlarmBeepRecipe)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace lullbrook
