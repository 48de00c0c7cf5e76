/*
 * Hands out blocks of draws made by a DrawLanes, one at a time. The bounded kind fills its values
 * between fixed bounds, and the raw kind fills the engines' outputs. Each refill restarts the
 * place at the block's first entry.
 */
#include "synth/block_draws.h"

namespace lullbrook {

BoundedBlockDraws::BoundedBlockDraws(uint32_t seed, uint64_t first_stream, int32_t low,
                                     int32_t high, LaneInstructions instructions)
    : lanes_(seed, first_stream, instructions), low_(low), high_(high) {}

void BoundedBlockDraws::Refill() {
  lanes_.FillUniform(values_, low_, high_);
  // Without this reset the place would stay at the block's end and the fresh values would never be
  // handed out.
  next_ = 0;
}

RawBlockDraws::RawBlockDraws(uint32_t seed, uint64_t first_stream, LaneInstructions instructions)
    : lanes_(seed, first_stream, instructions) {}

void RawBlockDraws::Refill() {
  lanes_.FillRaw(outputs_);
  next_ = 0;
}

}  // namespace lullbrook
