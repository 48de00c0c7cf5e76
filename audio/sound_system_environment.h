#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace lullbrook {

// The name of the program's icon as installed in the desktop's icon theme.
inline constexpr std::string_view kInstalledIconName = "org.lullbrook.Lullbrook";

// What the program tells the sound libraries about itself while it opens a
// device, through the environment they read then; everything is put back as
// it was when the device is open, so that nothing the program starts later
// inherits it.
//
// - OpenAL Soft reads its settings once, when a process first opens a
//   device: from /etc/openal/alsoft.conf, then alsoft.conf in each folder of
//   XDG_CONFIG_DIRS (the last folder first), then the user's ~/.alsoftrc and
//   $XDG_CONFIG_HOME/alsoft.conf, then $ALSOFT_CONF, a later setting
//   replacing an earlier one. The program ships its own alsoft.conf, which
//   lets the sound server move the program's stream to another output, and
//   adds its folder last to XDG_CONFIG_DIRS, so that every setting the user
//   made anywhere still wins.
// - OpenAL Soft writes nothing to standard error (ALSOFT_LOGLEVEL 0, read
//   when it first opens a device) unless the user asked for its messages:
//   the program logs nothing, and a lost sound server would otherwise bring
//   a line with every attempt to reopen the output.
// - libpulse names the program's stream after PULSE_PROP_OVERRIDE, which
//   gets the program's name and icon unless the user set it or PULSE_PROP.
class SoundSystemEnvironment {
 public:
  SoundSystemEnvironment();
  ~SoundSystemEnvironment();
  SoundSystemEnvironment(const SoundSystemEnvironment&) = delete;
  SoundSystemEnvironment& operator=(const SoundSystemEnvironment&) = delete;

  // XDG_CONFIG_DIRS with `folder` added last; `current` is its value, null
  // when unset (which stands for /etc/xdg).
  static std::string ConfigFoldersWith(const char* current, std::string_view folder);
  // The PulseAudio client properties that name the program.
  static std::string StreamProperties();
  // Where the program's alsoft.conf lies: share/lullbrook/openal beside the
  // folder of the executable, installed or in the build tree.
  static std::string ProgramConfigFolder();

 private:
  void Set(const char* name, const std::string& value);

  std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

}  // namespace lullbrook
