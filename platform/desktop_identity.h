#pragma once

#include <string_view>

namespace lullbrook {

// The program's name as the desktop shows it (the main window's title, the
// sound server's list of programs).
inline constexpr std::string_view kApplicationName = "Lullbrook Compact";
// The application's id: the name of its desktop entry and of its icon there.
inline constexpr std::string_view kApplicationId = "org.lullbrook.Lullbrook";

}  // namespace lullbrook
