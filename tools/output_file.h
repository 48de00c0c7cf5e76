#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace lullbrook {

// Writes `bytes` to the file named `path` the way a careful command-line tool
// does, and returns 0 or the errno value that says why it could not:
// - a symbolic link is followed: its target is written and the link stays;
// - an absent or regular file gets a new file made beside it under an
//   unpredictable name and renamed over it once complete, so a failure never
//   leaves anything half-written; an existing file is replaced only if the
//   user may write it, and keeps its mode (and, for root, its owner);
// - a device, named pipe or anything else that is not a regular file, and a
//   file reached through a link only the kernel can follow (/dev/stdout), is
//   opened and written in place;
// - a directory is refused with EISDIR.
// A file-size limit shows as EFBIG as long as SIGXFSZ is ignored.
[[nodiscard]] int WriteOutputFile(const std::string& path, std::span<const uint8_t> bytes);

// Writes every byte to `descriptor`; returns 0 or the errno of the failure.
[[nodiscard]] int WriteAll(int descriptor, std::span<const uint8_t> bytes);

}  // namespace lullbrook
