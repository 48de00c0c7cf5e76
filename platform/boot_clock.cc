#include "platform/boot_clock.h"

#include <chrono>
#include <ctime>

namespace lullbrook {
namespace {

class MachineBootClock final : public BootClock {
 public:
  int64_t Milliseconds() override {
#ifdef CLOCK_BOOTTIME
    timespec now{};
    if (clock_gettime(CLOCK_BOOTTIME, &now) == 0) {
      return int64_t{now.tv_sec} * 1000 + now.tv_nsec / 1'000'000;
    }
#endif
    // Where the system has no such clock, the monotonic one, which stops
    // while the machine sleeps.
    return std::chrono::duration_cast<std::chrono::milliseconds>(
               std::chrono::steady_clock::now().time_since_epoch())
        .count();
  }
};

}  // namespace

BootClock& BootClock::Machine() {
  static MachineBootClock clock;
  return clock;
}

}  // namespace lullbrook
