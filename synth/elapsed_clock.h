#pragma once

#include <chrono>
#include <cstdint>
#include <optional>

namespace lullbrook {

// Whole milliseconds since this clock's own first reading, which returns 0.
// Monotonic, so a change of the wall clock does not move it.
class ElapsedClock {
 public:
  uint64_t ReadMilliseconds();

 private:
  std::optional<std::chrono::steady_clock::time_point> start_;
};

}  // namespace lullbrook
