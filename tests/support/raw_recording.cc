#include "tests/support/raw_recording.h"

#include <fstream>
#include <iterator>

namespace lullbrook {
namespace {

// Bytes of one frame: a 16-bit sample for each of the two channels.
constexpr size_t kFrameBytes = 4;

}  // namespace

std::vector<int16_t> ReadRawRecording(const char* path) {
  std::ifstream file(path, std::ios::binary);
  const std::vector<char> bytes{std::istreambuf_iterator<char>(file), {}};
  std::vector<int16_t> left(bytes.size() / kFrameBytes);
  for (size_t i = 0; i < left.size(); ++i) {
    const size_t at = kFrameBytes * i;
    left[i] = static_cast<int16_t>(static_cast<uint8_t>(bytes[at]) |
                                   (static_cast<uint8_t>(bytes[at + 1]) << 8));
  }
  return left;
}

}  // namespace lullbrook
