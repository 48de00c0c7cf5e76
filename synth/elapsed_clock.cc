/*
 * Counts whole milliseconds from the first reading, which stores its own time and returns 0.
 */
#include "synth/elapsed_clock.h"

namespace lullbrook {

uint64_t ElapsedClock::ReadMilliseconds() {
  const auto now = std::chrono::steady_clock::now();
  if (!start_) start_ = now;
  return static_cast<uint64_t>(
      std::chrono::duration_cast<std::chrono::milliseconds>(now - *start_).count());
}

}  // namespace lullbrook
