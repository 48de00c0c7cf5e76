/*
 * Calls write until every byte is out, since one call may take fewer; EINTR is retried, and any
 * other failure returns errno.
 */
#include <unistd.h>

#include <cerrno>

#include "tools/output_file.h"

namespace lullbrook {

int WriteAll(int descriptor, std::span<const uint8_t> bytes) {
  while (!bytes.empty()) {
    const ssize_t written = write(descriptor, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) return errno;
    bytes = bytes.subspan(static_cast<size_t>(written));
  }
  return 0;
}

}  // namespace lullbrook
