#pragma once

namespace lullbrook {

// What the program reaches of the desktop's session and system buses: the
// program itself the desktop's, tests of the window alone none.
enum class Buses { kNone, kDesktop };

// The buses of the machine the program runs on: Windows has none.
#ifdef _WIN32
inline constexpr Buses kMachineBuses = Buses::kNone;
#else
inline constexpr Buses kMachineBuses = Buses::kDesktop;
#endif

}  // namespace lullbrook
