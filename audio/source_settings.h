#pragma once

#include <AL/al.h>

namespace lullbrook {

// How every slot's source is set up: the resampler that produces rates other
// than the written one, and the level that brings a mono sound back to its
// written level on both channels.
struct SourceSettings {
  // Index for AL_SOURCE_RESAMPLER_SOFT; negative keeps the library's default.
  ALint resampler = -1;
  // OpenAL Soft pans a mono source to the centre, a few decibels down on each
  // channel, and AL_DIRECT_CHANNELS_SOFT does not apply to mono buffers; this
  // factor undoes that.
  float mono_level = 1.0f;

  // Picks the best sinc resampler the library offers and measures its centre
  // panning by mixing a constant mono sound on a private stereo loopback
  // device. Leaves no context current.
  static SourceSettings Measure();
};

}  // namespace lullbrook
