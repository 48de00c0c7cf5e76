#pragma once

#include <cstdint>
#include <span>
#include <variant>

namespace lullbrook {

// The playable part of a WAV image: its format and a view of its samples,
// which still lie inside the image.
struct WavSound {
  int32_t channels;                  // 1 or 2
  int32_t sample_rate;               // samples per second per channel, above 0
  std::span<const uint8_t> samples;  // signed 16-bit little-endian, whole frames
};

// Why an image was refused.
enum class WavFault {
  kNotRiffWave,        // shorter than 12 bytes, or not tagged RIFF....WAVE
  kChunkPastEnd,       // a chunk's length runs past the end of the image
  kNoFormatChunk,      // the chunk list ends before a "fmt " chunk
  kNoDataChunk,        // the chunk list ends before a "data" chunk
  kUnsupportedFormat,  // not 16-bit PCM mono or stereo at a positive rate
  kNoSamples,          // the "data" chunk holds not one whole frame
};

// Walks the chunk list from byte 12 (4-byte tag, 32-bit little-endian body
// length, body) until the first "fmt " and the first "data" chunk are found.
// Reads nothing outside `image`.
std::variant<WavSound, WavFault> ReadWavChunks(std::span<const uint8_t> image);

}  // namespace lullbrook
