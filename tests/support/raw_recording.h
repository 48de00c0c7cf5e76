#pragma once

#include <cstdint>
#include <vector>

namespace lullbrook {

// The samples of a recording that parec wrote as raw signed 16-bit
// little-endian mono; a trailing odd byte is dropped, and a file that cannot
// be read gives no samples.
std::vector<int16_t> ReadRawRecording(const char* path);

}  // namespace lullbrook
