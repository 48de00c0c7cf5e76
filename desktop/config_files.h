#pragma once

#include <filesystem>
#include <optional>
#include <string>
#include <variant>

namespace lullbrook {

// The user's configuration folder, as the XDG base directories name it:
// $XDG_CONFIG_HOME when it is an absolute path, else ~/.config; nothing
// when neither can be found. On Windows the user's roaming application data
// folder (%APPDATA%).
std::optional<std::filesystem::path> ConfigHome();

// Why a file could not be read or written, as one line for standard error:
// "cannot write /home/ann/.config/lullbrook/settings: Permission denied".
struct FileFault {
  std::string message;
};

// A file's whole contents, or that it is not there, or why it could not be
// read. Files larger than `largest` bytes are refused as unreadable.
struct NoFile {};
std::variant<std::string, NoFile, FileFault> ReadWholeFile(const std::filesystem::path& path,
                                                           size_t largest);

// Replaces `path` with `contents` in one step, so that a reader (or the next
// start after a power cut) finds the old file whole or the new one whole,
// never a mixture: the bytes go to a temporary file in the same folder, which
// is flushed to the disk and renamed over `path`, and the folder is flushed
// too. Makes the folder (mode 0700, as the XDG base directories ask) when it
// is missing. On failure `path` is left as it was and the temporary file is
// removed. On Windows the temporary file takes the place of `path` through
// ReplaceFileW, which keeps the old file's attributes and access rights, and
// new folders take their access rights from the folder they are made in.
std::optional<FileFault> WriteFileAtomically(const std::filesystem::path& path,
                                             const std::string& contents);

// Removes `path`; one that is not there is no fault.
std::optional<FileFault> RemoveFile(const std::filesystem::path& path);

}  // namespace lullbrook
