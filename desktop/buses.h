#pragma once

namespace lullbrook {

// What the program reaches of the desktop's session and system buses: the
// program itself the desktop's, tests of the window alone none.
enum class Buses { kNone, kDesktop };

}  // namespace lullbrook
