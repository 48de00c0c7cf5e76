#include "synth/noise_generators.h"

#include "synth/block_draws.h"

namespace lullbrook {

// Each kind of draw has its own 32 streams of the seed.
constexpr uint64_t kDriftStreams = 0;
constexpr uint64_t kStepStreams = DrawLanes::kLanes;
constexpr uint64_t kMarginStreams = 2 * DrawLanes::kLanes;

int32_t GenerateBrownNoise(uint8_t* buffer, double damping, RandomSource& random,
                           ElapsedClock& clock) {
  const auto seed = static_cast<uint32_t>(clock.ReadMilliseconds());
  random.Seed(seed);
  DrawBlock drift(seed, kDriftStreams);
  PairedDrawBlock attempts(seed, kStepStreams, kMarginStreams);
  using Draws = WalkDraws<RawBlockDraws, PairedBlockDraws>;
  return WalkBrownNoise(
      buffer, damping,
      Draws{RawBlockDraws(drift), PairedBlockDraws(attempts, {0, 2000}, {0, 200})});
}

}  // namespace lullbrook
