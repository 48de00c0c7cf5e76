#include "platform/room.h"

#ifdef _WIN32
#include <windows.h>
#else
#include <sys/mman.h>
#endif

#include <barrier>
#include <system_error>
#include <thread>
#include <vector>

namespace lullbrook {

bool AddressSpaceLeftFor(size_t bytes) {
#ifdef _WIN32
  void* room = VirtualAlloc(nullptr, bytes, MEM_RESERVE, PAGE_NOACCESS);
  if (room == nullptr) return false;
  VirtualFree(room, 0, MEM_RELEASE);
#else
  void* room = mmap(nullptr, bytes, PROT_NONE, MAP_PRIVATE | MAP_ANONYMOUS | MAP_NORESERVE, -1, 0);
  if (room == MAP_FAILED) return false;
  munmap(room, bytes);
#endif
  return true;
}

bool ThreadsCanStart(int count) {
  // Each started thread waits at the barrier until the last one has started
  // (or until starting one failed), so that all of them run at once.
  std::barrier all_running(count + 1);
  std::vector<std::jthread> threads;
  bool started = true;
  try {
    for (int i = 0; i < count; ++i) {
      threads.emplace_back([&all_running] { all_running.arrive_and_wait(); });
    }
  } catch (const std::system_error&) {
    started = false;
  }
  // The threads that did start are let go by the arrivals of those that did not.
  for (int missing = count - static_cast<int>(threads.size()); missing > 0; --missing) {
    all_running.arrive_and_drop();
  }
  all_running.arrive_and_wait();
  return started;
}

}  // namespace lullbrook
