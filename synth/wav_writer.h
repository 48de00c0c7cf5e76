#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <string_view>

namespace lullbrook {

// The WAV image header is 44 bytes; sample i sits at byte 44 + 2i.
inline constexpr int32_t kWavHeaderBytes = 44;
inline constexpr int32_t kSampleRate = 44100;

// Writes the low 8 bits of each character of `text` to consecutive bytes.
void WriteTag(uint8_t* address, std::string_view text);
// Writes bits 0-15 of `value`, low byte first. Inline, since every sample of
// every generator goes through it.
inline void WriteLe16(uint8_t* address, int32_t value) {
  const auto bits = static_cast<uint32_t>(value);
  address[0] = static_cast<uint8_t>(bits);
  address[1] = static_cast<uint8_t>(bits >> 8);
}
// Writes bits 0-31 of `value`, low byte first.
void WriteLe32(uint8_t* address, int32_t value);
// Writes the 44-byte header of a 16-bit mono PCM image at 44100 samples per
// second holding `sample_count` samples, field by field in offset order.
void WriteWavHeader(uint8_t* buffer, int32_t sample_count);

// Where sample 0 of an image goes, right after its header. The header's 44
// bytes keep the samples on an even byte.
inline int16_t* ImageSamples(uint8_t* image) {
  return reinterpret_cast<int16_t*>(image + kWavHeaderBytes);
}

// Stores sample `index` as its low 16 bits, little-endian as in an image:
// on a little-endian processor one 16-bit store of the same two bytes.
// Unlike two byte stores, which may change any variable as far as the
// compiler knows, it leaves a generator's counters in registers.
inline void StoreSample(int16_t* samples, std::ptrdiff_t index, int32_t value) {
  if constexpr (std::endian::native == std::endian::little)
    samples[index] = static_cast<int16_t>(value);
  else
    WriteLe16(reinterpret_cast<uint8_t*>(samples + index), value);
}

}  // namespace lullbrook
