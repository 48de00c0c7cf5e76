#pragma once

#include <cstddef>
#include <cstdint>

#include "synth/draw_lanes.h"

namespace lullbrook {

// The vector code behind DrawLanes: rows of draws of DrawLanes::kLanes
// pcg32 engines, whose states and increments are held side by side. None of
// it knows what the draws are for.
//
// A uniform kernel fills a run of values and reports false, leaving the
// states alone, when some draw of it may need a second output (Lemire's rare
// rejection); the caller then makes that run one draw at a time.
struct LaneKernels {
  bool (*fill_uniform)(uint64_t* states, const uint64_t* increments, int32_t* values, size_t count,
                       uint32_t range, int32_t low);
  void (*fill_raw)(uint64_t* states, const uint64_t* increments, uint32_t* values, size_t count);
};

// The vector kernels for `instructions`, or none when the draws are to be
// made one by one.
const LaneKernels* KernelsFor(LaneInstructions instructions);

}  // namespace lullbrook
