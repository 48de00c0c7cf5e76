#pragma once

#include <string_view>

namespace lullbrook {

// The program's names and ids, as the desktop and its services know them.

// The program's name as the desktop shows it (the main window's title, the
// sound server's list of programs, the media player's identity, the reason
// given with a block on suspend).
inline constexpr std::string_view kApplicationName = "Lullbrook Compact";
// The application's id: the name of its desktop entry and of its icon there.
inline constexpr std::string_view kApplicationId = "org.lullbrook.Lullbrook";
// The folder, under the user's configuration folder, that holds what the
// program keeps across restarts; named as Windows' programs name theirs in
// %APPDATA%.
#ifdef _WIN32
inline constexpr std::string_view kConfigFolderName = "Lullbrook";
#else
inline constexpr std::string_view kConfigFolderName = "lullbrook";
#endif
// The last part of the media player's bus name, org.mpris.MediaPlayer2.lullbrook.
inline constexpr std::string_view kPlayerBusSuffix = "lullbrook";

}  // namespace lullbrook
