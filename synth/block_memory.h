#pragma once

#include <memory_resource>

namespace lullbrook {

// Memory for the sound buffers: each block is mapped fresh and, where the
// system offers it, backed by huge pages, so filling 10 MB takes a handful of
// page faults instead of thousands. Elsewhere it is the ordinary heap.
std::pmr::memory_resource* LargeBlockMemory();

}  // namespace lullbrook
