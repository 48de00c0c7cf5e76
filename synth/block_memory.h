#pragma once

#include <memory_resource>

namespace lullbrook {

// Memory for blocks of samples (the sound buffers, and the audio output's
// kept copies): each block is mapped fresh and, where the system offers it,
// backed by huge pages, so filling 10 MB takes a handful of page faults instead
// of thousands, and unmapped when freed. Elsewhere it is the ordinary heap.
std::pmr::memory_resource* LargeBlockMemory();

// Every PLAY has OpenAL Soft copy up to 9 MB of samples into a block of its
// own and free the one it replaces. glibc serves blocks that large from mmap,
// until the first one is freed: then it raises its threshold and serves the
// next ones from its heap, where blocks of slightly different sizes leave holes
// that stay resident, and a session of presses would grow by tens of MB.
// Fixing the threshold keeps every large block mapped on its own and returned
// to the system when freed. Called once, at the start of the program and of
// every benchmark that measures what the program does.
void ReturnLargeBlocksWhenFreed();

// glibc gives each thread that allocates a heap of its own, and reserves 64 MB
// of address space for each: with Qt's, libpulse's and OpenAL Soft's threads
// the program took over 600 MB of address space for about 60 MB it uses, and
// under an address-space limit (ulimit -v) failed for want of it. The
// program's threads allocate little, so they share one heap: about 220 MB of
// address space. Called once, before any thread starts.
void KeepOneHeap();

}  // namespace lullbrook
