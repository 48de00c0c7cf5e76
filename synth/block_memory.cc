/*
 * Gives large sample blocks memory mapped on their own where the system is Linux, and otherwise
 * the ordinary heap, and tunes glibc's allocator.
 */
#include "synth/block_memory.h"

#ifdef __linux__
#include <malloc.h>
#include <sys/mman.h>

#include <new>
#endif

namespace lullbrook {

#ifdef __linux__
namespace {

class MappedBlockMemory final : public std::pmr::memory_resource {
 private:
  void* do_allocate(std::size_t bytes, std::size_t) override {
    // The alignment argument goes unused: a fresh anonymous mapping starts on a page boundary.
    void* block = mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (block == MAP_FAILED) throw std::bad_alloc();
    // Only a hint: without transparent huge pages the block is still usable.
    madvise(block, bytes, MADV_HUGEPAGE);
    return block;
  }
  // munmap needs the byte count that was mapped, which the memory_resource interface passes back
  // on deallocation.
  void do_deallocate(void* block, std::size_t bytes, std::size_t) override { munmap(block, bytes); }
  bool do_is_equal(const std::pmr::memory_resource& other) const noexcept override {
    return this == &other;
  }
};

}  // namespace

std::pmr::memory_resource* LargeBlockMemory() {
  // Built on first call, and the same one instance for every later caller.
  static MappedBlockMemory memory;
  return &memory;
}

void ReturnLargeBlocksWhenFreed() {
  constexpr int kLargeBlockBytes = 1 << 20;
  // One MB: blocks of this size or larger come from mmap.
  mallopt(M_MMAP_THRESHOLD, kLargeBlockBytes);
}

void KeepOneHeap() { mallopt(M_ARENA_MAX, 1); }
#else
std::pmr::memory_resource* LargeBlockMemory() { return std::pmr::new_delete_resource(); }

void ReturnLargeBlocksWhenFreed() {}

void KeepOneHeap() {}
#endif

}  // namespace lullbrook
