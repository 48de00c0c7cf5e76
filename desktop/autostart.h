#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "desktop/config_files.h"

namespace lullbrook {

// The option that starts the program without a window, as the login does
// while an alarm is set: the window shows once another launch asks for it.
inline constexpr std::string_view kBackgroundOption = "--background";

#ifndef _WIN32
// The desktop entry that starts `program` with kBackgroundOption at login
// (XDG autostart), with the program's name and icon.
std::string AutostartEntryText(std::string_view program);
#endif

// Puts the entry in the user's autostart folder
// ($XDG_CONFIG_HOME/autostart/org.lullbrook.Lullbrook.desktop), written whole
// and atomically, for the program running now; or, with `at_login` false,
// removes it. On Windows the entry is the value "Lullbrook" of the user's Run
// key (HKEY_CURRENT_USER\Software\Microsoft\Windows\CurrentVersion\Run),
// the program's file in double quotes and kBackgroundOption. What went wrong,
// if anything.
std::optional<FileFault> StartAtLogin(bool at_login);

}  // namespace lullbrook
