#pragma once

#include <array>
#include <cassert>
#include <cstdint>

#include "synth/draw_lanes.h"
#include "synth/random_source.h"

namespace lullbrook {

// Draws made a block ahead by a DrawLanes, handed out one at a time. Both
// kinds offer UniformInt(low, high), like RandomSource, so a generator takes
// them as it takes any source.
inline constexpr int kBlockDraws = 64 * DrawLanes::kLanes;

// Uniform integers between two bounds fixed when it is made.
class BoundedBlockDraws {
 public:
  BoundedBlockDraws(uint32_t seed, uint64_t first_stream, int32_t low, int32_t high,
                    LaneInstructions instructions = LaneInstructions::kBest);

  // The next draw; `low` and `high` are the bounds it was made with.
  int32_t UniformInt([[maybe_unused]] int32_t low, [[maybe_unused]] int32_t high) {
    assert(low == low_ && high == high_);
    if (next_ == kBlockDraws) Refill();
    return values_[next_++];
  }

 private:
  void Refill();

  DrawLanes lanes_;
  int32_t low_;
  int32_t high_;
  int next_ = kBlockDraws;
  std::array<int32_t, kBlockDraws> values_;
};

// The engines' 32-bit outputs a block ahead, for draws whose bounds change
// from one to the next: each is bounded as it is taken.
class RawBlockDraws {
 public:
  RawBlockDraws(uint32_t seed, uint64_t first_stream,
                LaneInstructions instructions = LaneInstructions::kBest);

  int32_t UniformInt(int32_t low, int32_t high) {
    return low + static_cast<int32_t>(DrawBelow(*this, RangeOf(low, high)));
  }

  // The next output, as an engine gives it.
  uint32_t operator()() {
    if (next_ == kBlockDraws) Refill();
    return outputs_[next_++];
  }

 private:
  void Refill();

  DrawLanes lanes_;
  int next_ = kBlockDraws;
  std::array<uint32_t, kBlockDraws> outputs_;
};

}  // namespace lullbrook
