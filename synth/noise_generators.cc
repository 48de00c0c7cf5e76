/*
 * Generates brown noise with the program's own RandomSource. The clock's reading becomes the seed,
 * the walk draws from engine blocks kept on this stack, and the source is then advanced past as
 * many outputs as the walk consumed.
 */
#include "synth/noise_generators.h"

#include "synth/block_draws.h"

namespace lullbrook {

int32_t GenerateBrownNoise(int16_t* samples, double damping, RandomSource& random,
                           ElapsedClock& clock) {
  // The millisecond count is cut to its low 32 bits to form the seed.
  return GenerateSeededBrownNoise(samples, damping, static_cast<uint32_t>(clock.ReadMilliseconds()),
                                  random);
}

int32_t GenerateSeededBrownNoise(int16_t* samples, double damping, uint32_t seed,
                                 RandomSource& random) {
  random.Seed(seed);
  const BrownWalkDraws& plan = kBrownWalkDraws;
  DrawBlock drift(seed, plan.drift_first_engine);
  PairedDrawBlock attempts(seed, plan.step.first_engine, plan.margin.first_engine);
  using Draws = WalkDraws<RawBlockDraws, PairedBlockDraws>;
  const auto end =
      WalkBrownNoise(samples, damping,
                     Draws{RawBlockDraws(drift),
                           PairedBlockDraws(attempts, plan.step.bounds, plan.margin.bounds)});
  // Each attempt counts twice, once for its step and once for its margin: 1,000 drift outputs and
  // 500 attempts skip 2,000.
  random.Skip(end.draws.drift.Taken() + 2 * end.draws.attempt.Taken());
  return end.sample_count;
}

}  // namespace lullbrook
