/*
 * Sets the variables the sound libraries read while a device opens, and keeps each one's earlier
 * value, or that it was unset. The destructor puts those values back, so the object must be made
 * before the device opens and destroyed once it is open.
 */
#include "audio/sound_system_environment.h"

#include <cstdlib>
#include <filesystem>
#include <system_error>

namespace lullbrook {

SoundSystemEnvironment::SoundSystemEnvironment() {
  // XDG_CONFIG_DIRS is always set. When it is unset or empty this gives "/etc/xdg:" followed by
  // the program's folder.
  Set("XDG_CONFIG_DIRS", ConfigFoldersWith(std::getenv("XDG_CONFIG_DIRS"), ProgramConfigFolder()));
  if (std::getenv("ALSOFT_LOGLEVEL") == nullptr) Set("ALSOFT_LOGLEVEL", "0");
  if (std::getenv("PULSE_PROP") == nullptr && std::getenv("PULSE_PROP_OVERRIDE") == nullptr) {
    Set("PULSE_PROP_OVERRIDE", StreamProperties());
  }
}

SoundSystemEnvironment::~SoundSystemEnvironment() {
  for (const auto& [name, value] : saved_) {
    if (value) {
      setenv(name, value->c_str(), 1);
    } else {
      unsetenv(name);
    }
  }
}

void SoundSystemEnvironment::Set(const char* name, const std::string& value) {
  const char* current = std::getenv(name);
  // An unset variable is kept as nullopt, so the destructor unsets it rather than setting it
  // empty.
  saved_.emplace_back(name,
                      current == nullptr ? std::nullopt : std::optional<std::string>(current));
  setenv(name, value.c_str(), 1);
}

std::string SoundSystemEnvironment::ConfigFoldersWith(const char* current,
                                                      std::string_view folder) {
  const std::string_view folders = current == nullptr || *current == '\0' ? "/etc/xdg" : current;
  return std::string(folders) + ":" + std::string(folder);
}

std::string SoundSystemEnvironment::StreamProperties() {
  return "application.name='Lullbrook Compact' application.icon_name='" +
         std::string(kInstalledIconName) + "'";
}

std::string SoundSystemEnvironment::ProgramConfigFolder() {
  std::error_code error;
  // For example, /opt/lb/bin/lullbrook gives /opt/lb/share/lullbrook/openal. If the link cannot be
  // read, the installed path is used instead.
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return "/usr/share/lullbrook/openal";
  return (program.parent_path().parent_path() / "share" / "lullbrook" / "openal").string();
}

}  // namespace lullbrook
