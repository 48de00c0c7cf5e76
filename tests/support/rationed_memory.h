#pragma once

#include <cstddef>
#include <memory_resource>
#include <new>

namespace lullbrook {

// Hands out memory only while allowed, as a machine short of memory would:
// once `allow` is false every allocation throws std::bad_alloc.
class RationedMemory final : public std::pmr::memory_resource {
 public:
  bool allow = true;

 private:
  void* do_allocate(size_t bytes, size_t alignment) override {
    if (!allow) throw std::bad_alloc();
    return std::pmr::new_delete_resource()->allocate(bytes, alignment);
  }
  void do_deallocate(void* p, size_t bytes, size_t alignment) override {
    std::pmr::new_delete_resource()->deallocate(p, bytes, alignment);
  }
  bool do_is_equal(const memory_resource& other) const noexcept override { return this == &other; }
};

}  // namespace lullbrook
