/*
 * Starts thirty-two PCG32 engines per set from a seed through SplitMix64, and fills spans of draws
 * from them in turn. A vector kernel, when one was chosen, works on copies of the states and
 * increments; the states are written back only when the kernel keeps its run. Otherwise the run is
 * made one engine output at a time, with the same values.
 */
#include "synth/draw_lanes.h"

#include <cassert>

#include "synth/lane_kernels.h"
#include "synth/random_source.h"

namespace lullbrook {
namespace {

// SplitMix64's output for a sequence started at `start`, `step` steps on:
// the golden-ratio increment added `step` times, then the mix.
uint64_t SplitMix64(uint64_t start, uint64_t step) {
  // The products and sums wrap modulo 2^64, so any step count gives a defined result.
  uint64_t z = start + step * 0x9e3779b97f4a7c15;
  z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9;
  z = (z ^ (z >> 27)) * 0x94d049bb133111eb;
  return z ^ (z >> 31);
}

}  // namespace

EngineStart EngineStartOf(uint32_t seed, int engine) {
  // Engine e uses steps 2e + 1 and 2e + 2: engine 3 takes steps 7 and 8, engine 4 takes 9 and 10,
  // so no two engines of a seed share a step.
  const auto step = 2 * static_cast<uint64_t>(engine);
  return {SplitMix64(seed, step + 1), SplitMix64(seed, step + 2)};
}

DrawLanes::DrawLanes(uint32_t seed, int first_engine, LaneInstructions instructions)
    : kernels_(KernelsFor(instructions)) {
  assert(ProcessorOffers(instructions));
  for (int lane = 0; lane < kLanes; ++lane) {
    const EngineStart start = EngineStartOf(seed, first_engine + lane);
    engines_[lane] = Engine(start.state, start.stream);
  }
}

// Copies the engines into two arrays side by side, the layout the kernels load from.
DrawLanes::Rows DrawLanes::Load() const {
  Rows rows;
  for (int lane = 0; lane < kLanes; ++lane) {
    rows.states[lane] = engines_[lane].state();
    rows.increments[lane] = engines_[lane].increment();
  }
  return rows;
}

// Only the states are written back: the kernels step the states and leave the increments
// unchanged.
void DrawLanes::Store(const Rows& rows) {
  for (int lane = 0; lane < kLanes; ++lane) engines_[lane].set_state(rows.states[lane]);
}

void DrawLanes::FillUniform(std::span<int32_t> values, int32_t low, int32_t high) {
  assert(values.size() % kLanes == 0);
  const uint32_t range = RangeOf(low, high);
  if (kernels_ != nullptr) {
    Rows rows = Load();
    // A uniform kernel that returns false leaves both the rows and the engines untouched. The loop
    // below then redraws the whole run from the same states.
    if (kernels_->fill_uniform(rows.states.data(), rows.increments.data(), values.data(),
                               values.size(), range, low)) {
      Store(rows);
      return;
    }
  }
  // Value i comes from engine i mod 32: value 33 comes from engine 1.
  for (size_t i = 0; i < values.size(); ++i)
    values[i] = low + static_cast<int32_t>(DrawBelow(engines_[i % kLanes], range));
}

void DrawLanes::FillRaw(std::span<uint32_t> values) {
  assert(values.size() % kLanes == 0);
  if (kernels_ != nullptr) {
    Rows rows = Load();
    // A raw kernel never declines, so its states are always stored.
    kernels_->fill_raw(rows.states.data(), rows.increments.data(), values.data(), values.size());
    Store(rows);
    return;
  }
  for (size_t i = 0; i < values.size(); ++i) values[i] = engines_[i % kLanes]();
}

}  // namespace lullbrook
