/*
 * Fills in the 44-byte WAV header, sized from the sample count alone. Tags are written byte by
 * byte and numbers little-endian through WriteLe32 and WriteLe16.
 */
#include "synth/wav_writer.h"

namespace lullbrook {

void WriteTag(uint8_t* address, std::string_view text) {
  for (size_t j = 0; j < text.size(); ++j) address[j] = static_cast<uint8_t>(text[j]);
}

void WriteLe32(uint8_t* address, int32_t value) {
  const auto bits = static_cast<uint32_t>(value);
  for (int byte = 0; byte < 4; ++byte) address[byte] = static_cast<uint8_t>(bits >> (8 * byte));
}

void WriteWavHeader(uint8_t* buffer, int32_t sample_count) {
  const int32_t data_length = 2 * sample_count;
  WriteTag(buffer + 0, "RIFF");
  // The RIFF size counts everything after its own eight bytes: 36 header bytes plus the data, so
  // 1000 samples give 2036.
  WriteLe32(buffer + 4, data_length + 36);
  WriteTag(buffer + 8, "WAVE");
  WriteTag(buffer + 12, "fmt ");
  WriteLe32(buffer + 16, 16);
  WriteLe16(buffer + 20, 1);  // PCM
  WriteLe16(buffer + 22, 1);  // mono
  WriteLe32(buffer + 24, kSampleRate);
  WriteLe32(buffer + 28, kSampleRate * 2);
  WriteLe16(buffer + 32, 2);
  WriteLe16(buffer + 34, 16);
  WriteTag(buffer + 36, "data");
  WriteLe32(buffer + 40, data_length);
}

}  // namespace lullbrook
