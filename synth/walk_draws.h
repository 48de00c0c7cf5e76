#pragma once

#include <cstdint>
#include <utility>

#include "synth/draw_lanes.h"
#include "synth/random_source.h"

namespace lullbrook {

// One kind of the walk's draws: its bounds, and where the program makes it,
// the set of DrawLanes::kLanes engines of the seed starting at `first_engine`.
struct DrawKind {
  Bounds bounds;
  int first_engine;
};

// Every draw of a brown-noise walk, declared once: the walk, the program's
// rows of engines and the tests' scripted sources all read it from here.
struct BrownWalkDraws {
  // The drift: each from 0 to the current spread, so bounded as it is taken;
  // the spreads are drawn from the same engines.
  int drift_first_engine;
  Bounds first_spread;  // the spread at the start
  Bounds later_spread;  // a spread drawn while the walk is beyond a threshold
  // Then, on every attempt, one of each: the step, less 1000, and the margin
  // that narrows the accept window.
  DrawKind step;
  DrawKind margin;
};

inline constexpr BrownWalkDraws kBrownWalkDraws{
    .drift_first_engine = 0,
    .first_spread = {700, 1600},
    .later_spread = {1500, 3000},
    .step = {{0, 2000}, DrawLanes::kLanes},
    .margin = {{0, 200}, 2 * DrawLanes::kLanes},
};

// The drift draw is at most the spread, and the spread at most this.
inline constexpr int32_t kLargestSpread = kBrownWalkDraws.later_spread.high;

// The draws of a walk by what they are for: the drift and the spreads, from a
// source offering UniformInt, and the step and margin of every attempt, from
// one offering Next() as StepAndMarginFrom does. Each gives its draws in the
// walk's order; one source may serve both.
template <typename Drift, typename Attempt>
struct WalkDraws {
  Drift drift;
  Attempt attempt;
};

// The step and the margin of each attempt taken from one source, in that
// order.
template <typename Random>
class StepAndMarginFrom {
 public:
  explicit StepAndMarginFrom(Random& random) : random_(random) {}

  std::pair<int32_t, int32_t> Next() {
    const Bounds step = kBrownWalkDraws.step.bounds;
    const Bounds margin = kBrownWalkDraws.margin.bounds;
    const int32_t step_draw = random_.UniformInt(step.low, step.high);
    return {step_draw, random_.UniformInt(margin.low, margin.high)};
  }

 private:
  Random& random_;
};

}  // namespace lullbrook
