#include "desktop/autostart.h"

#include <filesystem>
#include <system_error>

#include "desktop/identity.h"

namespace lullbrook {
namespace {

// `text` as one argument of an Exec key: in double quotes, with the
// characters the desktop entry format reserves inside them escaped, and "%"
// doubled, since a lone one starts a field code.
std::string QuotedArgument(std::string_view text) {
  std::string quoted = "\"";
  for (const char c : text) {
    if (c == '"' || c == '`' || c == '$' || c == '\\') quoted += '\\';
    quoted += c;
    if (c == '%') quoted += '%';
  }
  quoted += '"';
  // The file format's own escape comes on top: a backslash is written twice.
  std::string escaped;
  for (const char c : quoted) {
    escaped += c;
    if (c == '\\') escaped += '\\';
  }
  return escaped;
}

// The program running now, as the kernel knows it.
std::optional<std::string> RunningProgram() {
  std::error_code error;
  const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", error);
  if (error) return std::nullopt;
  return program.string();
}

}  // namespace

std::string AutostartEntryText(std::string_view program) {
  return "[Desktop Entry]\n"
         "Type=Application\n"
         "Name=" +
         std::string(kApplicationName) +
         "\n"
         "Comment=Keeps the alarm set in Lullbrook Compact; the window shows when you open "
         "the program\n"
         "Exec=" +
         QuotedArgument(program) + " " + std::string(kBackgroundOption) +
         "\n"
         "Icon=" +
         std::string(kApplicationId) +
         "\n"
         "Terminal=false\n"
         "NoDisplay=true\n";
}

std::optional<FileFault> StartAtLogin(bool at_login) {
  const std::optional<std::filesystem::path> home = ConfigHome();
  if (!home) return FileFault{"cannot find the configuration folder: HOME is not set"};
  const std::filesystem::path entry =
      *home / "autostart" / (std::string(kApplicationId) + ".desktop");
  if (!at_login) return RemoveFile(entry);
  const std::optional<std::string> program = RunningProgram();
  if (!program) return FileFault{"cannot find the running program's file"};
  return WriteFileAtomically(entry, AutostartEntryText(*program));
}

}  // namespace lullbrook
