#pragma once

#include <cstddef>

namespace lullbrook {

// Whether `bytes` of address space can still be had: reserved, without any
// memory behind it, and given back at once. Under an address-space limit
// (ulimit -v) this is what an allocation of that size would meet.
bool AddressSpaceLeftFor(size_t bytes);

// Whether `count` more threads can run beside this one at once (a limit on
// processes, such as a cgroup's pids.max, may refuse them): started, held
// until all run, and ended again.
bool ThreadsCanStart(int count);

}  // namespace lullbrook
