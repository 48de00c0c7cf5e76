#pragma once

#include <cstdint>
#include <vector>

namespace lullbrook {

// The left channel of a recording that parec wrote as raw signed 16-bit
// little-endian stereo (as StartSinkRecording makes it): one channel as the
// program wrote it, where a mono recording would be the channels' mix, which
// pipewire-pulse forms as their sum. A trailing partial frame is dropped, and
// a file that cannot be read gives no samples.
std::vector<int16_t> ReadRawRecording(const char* path);

}  // namespace lullbrook
