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
  DrawBlock(uint32_t seed, int first_engine) : lanes(seed, first_engine) {}

  DrawLanes lanes;
  std::array<uint32_t, kBlockDraws> values;
};

// Two kinds of bounded draws, in two blocks side by side, for draws that are
// taken one of each at a time.
struct PairedDrawBlock {
  PairedDrawBlock(uint32_t seed, int first_engines, int second_engines)
      : first_lanes(seed, first_engines), second_lanes(seed, second_engines) {}

  DrawLanes first_lanes;
  DrawLanes second_lanes;
  std::array<int32_t, 2 * kBlockDraws> values;  // the first kind's, then the second's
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

  // How many of each kind Next has handed out.
  int64_t Taken() const { return made_ - (end_ - next_); }

 private:
  void Fill() {
    made_ += kBlockDraws;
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
  int64_t made_ = 0;  // of each kind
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
      made_ += kBlockDraws;
      next_ = end_ - kBlockDraws;
      lanes_->FillRaw(std::span(next_, kBlockDraws));
    }
    return *next_++;
  }

  // How many outputs have been handed out.
  int64_t Taken() const { return made_ - (end_ - next_); }

 private:
  DrawLanes* lanes_;
  uint32_t* next_;
  uint32_t* end_;
  int64_t made_ = 0;
};

}  // namespace lullbrook
