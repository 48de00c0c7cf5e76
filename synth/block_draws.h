#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <utility>

#include "synth/draw_lanes.h"
#include "synth/random_source.h"

namespace lullbrook {

// Draws made a block ahead by DrawLanes and handed out one at a time. The
// engines and the blocks live in a DrawBlock or a PairedDrawBlock, which a
// generator keeps on its stack; the handing out is done by a small cursor that
// it keeps by value, so that its place in the block stays in a register.
// 256 rows: fewer and the fills' own cost shows, more and the three blocks
// (96 KB together) no longer sit comfortably on the stack.
inline constexpr int kBlockDraws = 256 * DrawLanes::kLanes;

// The engines' outputs, left unmade until a cursor first asks for one.
struct DrawBlock {
  DrawBlock(uint32_t seed, uint64_t first_stream) : lanes(seed, first_stream) {}

  DrawLanes lanes;
  std::array<uint32_t, kBlockDraws> values;
};

// Two kinds of bounded draws, in two blocks side by side, for draws that are
// taken one of each at a time.
struct PairedDrawBlock {
  PairedDrawBlock(uint32_t seed, uint64_t first_streams, uint64_t second_streams)
      : first_lanes(seed, first_streams), second_lanes(seed, second_streams) {}

  DrawLanes first_lanes;
  DrawLanes second_lanes;
  std::array<int32_t, 2 * kBlockDraws> values;  // the first kind's, then the second's
};

struct Bounds {
  int32_t low;
  int32_t high;
};

// One of each kind at a time, each kind between bounds fixed when it is made:
// one place in the two blocks serves both, and one test tells when both need
// making anew.
class PairedBlockDraws {
 public:
  PairedBlockDraws(PairedDrawBlock& block, Bounds first, Bounds second)
      : block_(&block),
        next_(block.values.data() + kBlockDraws),
        end_(next_),
        first_(first),
        second_(second) {}

  // The next draw of each kind.
  std::pair<int32_t, int32_t> Next() {
    if (next_ == end_) [[unlikely]]
      Fill();
    const int32_t* at = next_++;
    return {at[0], at[kBlockDraws]};
  }

 private:
  void Fill() {
    next_ = end_ - kBlockDraws;
    block_->first_lanes.FillUniform(std::span(next_, kBlockDraws), first_.low, first_.high);
    block_->second_lanes.FillUniform(std::span(end_, kBlockDraws), second_.low, second_.high);
  }

  PairedDrawBlock* block_;
  // Places in the first kind's block; the second's are kBlockDraws further.
  int32_t* next_;
  int32_t* end_;
  Bounds first_;
  Bounds second_;
};

// The engines' 32-bit outputs, for draws whose bounds change from one to the
// next: each is bounded as it is taken. Offers UniformInt(low, high) as
// RandomSource does, so a generator takes it as it takes any source.
class RawBlockDraws {
 public:
  explicit RawBlockDraws(DrawBlock& block)
      : lanes_(&block.lanes), next_(block.values.data() + kBlockDraws), end_(next_) {}

  int32_t UniformInt(int32_t low, int32_t high) {
    return low + static_cast<int32_t>(DrawBelow(*this, RangeOf(low, high)));
  }

  // The next output, as an engine gives it.
  uint32_t operator()() {
    if (next_ == end_) [[unlikely]] {
      next_ = end_ - kBlockDraws;
      lanes_->FillRaw(std::span(next_, kBlockDraws));
    }
    return *next_++;
  }

 private:
  DrawLanes* lanes_;
  uint32_t* next_;
  uint32_t* end_;
};

}  // namespace lullbrook
