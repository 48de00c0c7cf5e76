#pragma once

#include <memory_resource>

namespace lullbrook {

// Memory for blocks of samples (the sound buffers, and the audio output's
// kept copies): each block is mapped fresh and, where the system offers it,
// backed by huge pages, so filling 10 MB takes a handful of page faults instead
// of thousands, and unmapped when freed. Elsewhere it is the ordinary heap.
std::pmr::memory_resource* LargeBlockMemory();

}  // namespace lullbrook
