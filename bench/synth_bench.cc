#include <benchmark/benchmark.h>

#include <pcg_random.hpp>
#include <vector>

#include "rows/sound_rows.h"
#include "synth/block_draws.h"
#include "synth/draw_lanes.h"
#include "synth/random_source.h"
#include "synth/sound_recipe.h"

namespace lullbrook {
namespace {

// One whole generation into a block of its own, as the render tool makes it:
// obtain the block in huge pages, run the generator, write the header,
// release the block. A PLAY press generates into the mixer's storage
// instead (rows_bench).
void BM_Synthesize(benchmark::State& state, SoundRecipe recipe) {
  NoiseSource noise;
  for (auto _ : state) {
    auto sound = SynthesizeSound(recipe, noise, LargeBlockMemory());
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

// The draws alone, 16 million of them (about what one brown noise makes):
// one plain PCG32 engine, whose every draw waits on its previous 64-bit
// multiply; the bounded draws of the shared source; and the same bounded
// draws from 32 engines in turn, made in rows the way the walk gets them.
constexpr int64_t kDraws = 16'000'000;

void BM_PlainPcg32Draws(benchmark::State& state) {
  pcg32 engine(0);
  for (auto _ : state) {
    uint32_t sum = 0;
    for (int64_t i = 0; i < kDraws; ++i) sum += engine();
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kDraws);
}
BENCHMARK(BM_PlainPcg32Draws)->Unit(benchmark::kMillisecond);

void BM_BoundedDraws(benchmark::State& state) {
  RandomSource random(0);
  for (auto _ : state) {
    int32_t sum = 0;
    for (int64_t i = 0; i < kDraws; ++i) sum += random.UniformInt(0, 2000);
    benchmark::DoNotOptimize(sum);
  }
  state.SetItemsProcessed(state.iterations() * kDraws);
}
BENCHMARK(BM_BoundedDraws)->Unit(benchmark::kMillisecond);

void BM_LaneDraws(benchmark::State& state, LaneInstructions instructions) {
  if (!ProcessorOffers(instructions)) {
    state.SkipWithError("this processor lacks them");
    return;
  }
  DrawLanes lanes(0, 0, instructions);
  std::vector<int32_t> block(kBlockDraws);
  for (auto _ : state) {
    for (int64_t i = 0; i < kDraws; i += kBlockDraws) lanes.FillUniform(block, 0, 2000);
    benchmark::DoNotOptimize(block.data());
  }
  state.SetItemsProcessed(state.iterations() * kDraws);
}
BENCHMARK_CAPTURE(BM_LaneDraws, OneByOne, LaneInstructions::kOneByOne)
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LaneDraws, Avx2, LaneInstructions::kAvx2)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_LaneDraws, Avx512, LaneInstructions::kAvx512)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace lullbrook
