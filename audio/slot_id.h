#pragma once

#include "platform/typed_id.h"

namespace lullbrook {

// The number of one sound slot of the audio output: a place that holds one
// loaded sound and plays it as one voice.
using SlotId = Id<struct SlotTag>;

}  // namespace lullbrook
