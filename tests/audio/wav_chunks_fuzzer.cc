// libFuzzer target: the chunk walker must never read outside the image it is
// given, and a sound it finds must lie inside that image.
#include <cstdlib>
#include <variant>

#include "audio/wav_chunks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::span<const uint8_t> image(data, size);
  const auto read = lullbrook::ReadWavChunks(image);
  if (const auto* sound = std::get_if<lullbrook::WavSound>(&read)) {
    const bool inside = sound->samples.data() >= data &&
                        sound->samples.data() + sound->samples.size() <= data + size;
    const bool whole_frames = sound->samples.size() % (2 * sound->channels) == 0;
    if (!inside || !whole_frames || sound->samples.empty()) std::abort();
  }
  return 0;
}
