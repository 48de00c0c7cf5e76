#pragma once

#include <array>
#include <cassert>
#include <cstdint>
#include <cstdlib>
#include <utility>

#include "synth/elapsed_clock.h"
#include "synth/exact_arithmetic.h"
#include "synth/random_source.h"
#include "synth/sound_buffer.h"
#include "synth/walk_draws.h"
#include "synth/wav_writer.h"

// The noise generators take their random source as a template parameter so
// that the hot loops call the engine directly, and tests can script the draws.
// A source offers Seed(uint32_t) and UniformInt(low, high), both bounds
// included.

namespace lullbrook {

inline constexpr int32_t kWhiteNoiseLimit = 20 * kSampleRate;
inline constexpr int32_t kBrownNoiseLimit = 100 * kSampleRate;

// 32767 - r for r uniform in 1..65535: -32,768 to 32,766.
template <typename Random>
int32_t DrawWhiteValue(Random& random) {
  return 32767 - random.UniformInt(1, 65535);
}

// 882,001 samples uniform over -32,766..32,766; the two lowest values are
// redrawn. White noise needs no seam, so it ends by count alone.
template <typename Random>
int32_t GenerateWhiteNoise(int16_t* samples, Random& random) {
  int32_t n = 0;
  while (n <= kWhiteNoiseLimit) {
    const int32_t value = DrawWhiteValue(random);
    if (value <= -32767 || value >= 32767) continue;
    StoreSample(samples, n++, value);
  }
  return n;
}

// One step of the brownish blend: 3% of the way from `previous` towards
// `white`, as ((white - previous) * 0.03) + previous with each step rounded to
// double.
inline int32_t BlendTowards(int32_t previous, int32_t white) {
  const double step = static_cast<double>(white - previous) * 0.03;
  const double blended = step + previous;
  return RoundToEven(blended);
}

// White noise through a one-pole smoothing blend, ending on a zero sample
// after the 20 s limit so that the loop joins without a click. Should no zero
// come before the block is full, the noise ends there instead of writing past
// it.
template <typename Random>
int32_t GenerateBrownishNoise(int16_t* samples, Random& random) {
  int32_t n = 0;
  int32_t previous = 0;
  while (true) {
    const int32_t sample = BlendTowards(previous, DrawWhiteValue(random));
    StoreSample(samples, n++, sample);
    if (n > kWhiteNoiseLimit && sample == 0) return n;
    if (n == SoundBuffer::kSampleCapacity) return n;
    previous = sample;
  }
}

// Keeps 1 - K of a drift draw: draw - draw * K, the product rounded to
// double, the difference rounded to an integer.
inline int32_t DampStep(int32_t draw, double damping) {
  const double kept = draw * damping;
  return RoundToEven(draw - kept);
}

// DampStep of every drift draw a walk can make, worked out once per
// generation. Looking the kept part up is the same arithmetic done ahead: it
// spares each of the walk's millions of attempts a chain of two conversions
// and two rounded operations.
class DampedDraws {
 public:
  explicit DampedDraws(double damping) {
    for (int32_t draw = 0; draw <= kLargestSpread; ++draw)
      kept_[draw] = static_cast<int16_t>(DampStep(draw, damping));
  }

  int32_t operator[](int32_t draw) const {
    assert(draw >= 0 && draw <= kLargestSpread);
    return kept_[draw];
  }

 private:
  std::array<int16_t, kLargestSpread + 1> kept_;
};

// Where a walk ended: the samples it stored, and its draws as it left them.
template <typename Drift, typename Attempt>
struct WalkEnd {
  int32_t sample_count;
  WalkDraws<Drift, Attempt> draws;
};

// A bounded random walk that swings between +14,000 and -14,000, with a soft
// edge 200 wide below +-32,000, ending when it lands on 0 after the 100 s
// limit. Should the walk not land on 0 before the block is full, the noise
// ends there instead of writing past it.
template <typename Drift, typename Attempt>
WalkEnd<Drift, Attempt> WalkBrownNoise(int16_t* samples, double damping,
                                       WalkDraws<Drift, Attempt> draws) {
  const DampedDraws damped(damping);
  std::ptrdiff_t n = 0;  // pointer-sized: it places every store
  int32_t level = 0;
  int32_t direction = 1;  // 1 while the walk swings up, -1 while it swings down
  const BrownWalkDraws& plan = kBrownWalkDraws;
  int32_t spread = draws.drift.UniformInt(plan.first_spread.low, plan.first_spread.high);
  while (true) {
    int32_t step = damped[draws.drift.UniformInt(0, spread)];
    if (level + step > 14000) {
      direction = -1;
      spread = draws.drift.UniformInt(plan.later_spread.low, plan.later_spread.high);
    }
    if (level + step < -14000) {
      spread = draws.drift.UniformInt(plan.later_spread.low, plan.later_spread.high);
      direction = 1;
    }
    const auto [step_draw, margin] = draws.attempt.Next();
    step = step + step_draw - 1000;
    level += direction * step;
    // Kept only within 32,000 less the margin: the soft edge.
    if (std::abs(level) + margin < 32000) {
      StoreSample(samples, n++, level);
      // The block ends after the limit, so one test covers both ends.
      if (n > kBrownNoiseLimit) [[unlikely]] {
        if (level == 0 || n == SoundBuffer::kSampleCapacity) {
          return {static_cast<int32_t>(n), draws};
        }
      }
    }
  }
}

// Brown noise seeded from the elapsed clock, so the first brown noise of a
// run is the same every run. A source that offers only Seed and UniformInt
// gives every draw of the walk, in the walk's order.
template <typename Random>
int32_t GenerateBrownNoise(int16_t* samples, double damping, Random& random, ElapsedClock& clock) {
  random.Seed(static_cast<uint32_t>(clock.ReadMilliseconds()));
  return WalkBrownNoise(
             samples, damping,
             WalkDraws<Random&, StepAndMarginFrom<Random>>{random, StepAndMarginFrom(random)})
      .sample_count;
}

// The program's own source is seeded the same way, and the walk drawn as
// GenerateSeededBrownNoise draws it.
int32_t GenerateBrownNoise(int16_t* samples, double damping, RandomSource& random,
                           ElapsedClock& clock);

// Seeds `random` with `seed`, but takes the walk's drift, step and margin
// draws from three sets of PCG32 engines of that seed (kBrownWalkDraws), a
// block at a time, which is what lets them be made in rows. `random` then
// skips one output for each draw the walk took (each drift output, and a step
// and a margin per attempt), so that a white or brownish noise after it goes
// on where the walk's draws would have left it, had they come from `random`.
int32_t GenerateSeededBrownNoise(int16_t* samples, double damping, uint32_t seed,
                                 RandomSource& random);

}  // namespace lullbrook
