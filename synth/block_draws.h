#pragma once

#include <array>
#include <cassert>
#include <cstdint>
#include <span>

#include "synth/draw_lanes.h"
#include "synth/random_source.h"

namespace lullbrook {

// Draws made a block ahead by a DrawLanes and handed out one at a time. The
// engines and the block live in a DrawBlock; the handing out is done by a
// small cursor that a generator keeps by value, so that its place in the
// block stays in a register. Both cursors offer UniformInt(low, high), like
// RandomSource, so a generator takes them as it takes any source.
// 256 rows: fewer and the fills' own cost shows, more and the three blocks
// (96 KB together) no longer sit comfortably on the stack.
inline constexpr int kBlockDraws = 256 * DrawLanes::kLanes;

// Left unfilled until a cursor first asks for a draw.
template <typename Value>
struct DrawBlock {
  DrawBlock(uint32_t seed, uint64_t first_stream) : lanes(seed, first_stream) {}

  DrawLanes lanes;
  std::array<Value, kBlockDraws> values;
};

// Uniform integers between two bounds fixed when it is made.
class BoundedBlockDraws {
 public:
  BoundedBlockDraws(DrawBlock<int32_t>& block, int32_t low, int32_t high)
      : lanes_(&block.lanes), values_(block.values.data()), low_(low), high_(high) {}

  // The next draw; `low` and `high` are the bounds it was made with.
  int32_t UniformInt([[maybe_unused]] int32_t low, [[maybe_unused]] int32_t high) {
    assert(low == low_ && high == high_);
    if (next_ == kBlockDraws) [[unlikely]] {
      lanes_->FillUniform(std::span(values_, kBlockDraws), low_, high_);
      next_ = 0;
    }
    return values_[next_++];
  }

 private:
  DrawLanes* lanes_;
  int32_t* values_;
  int32_t low_;
  int32_t high_;
  size_t next_ = kBlockDraws;
};

// The engines' 32-bit outputs, for draws whose bounds change from one to the
// next: each is bounded as it is taken.
class RawBlockDraws {
 public:
  explicit RawBlockDraws(DrawBlock<uint32_t>& block)
      : lanes_(&block.lanes), outputs_(block.values.data()) {}

  int32_t UniformInt(int32_t low, int32_t high) {
    return low + static_cast<int32_t>(DrawBelow(*this, RangeOf(low, high)));
  }

  // The next output, as an engine gives it.
  uint32_t operator()() {
    if (next_ == kBlockDraws) [[unlikely]] {
      lanes_->FillRaw(std::span(outputs_, kBlockDraws));
      next_ = 0;
    }
    return outputs_[next_++];
  }

 private:
  DrawLanes* lanes_;
  uint32_t* outputs_;
  size_t next_ = kBlockDraws;
};

}  // namespace lullbrook
