#pragma once

#include <cstdint>
#include <span>
#include <string>

namespace lullbrook {

// Writes `bytes` to the file named `path` the way a careful command-line tool
// does, and returns 0 or the errno value that says why it could not:
// - a symbolic link is followed: its target is written and the link stays;
// - an absent or regular file gets a new file, unnamed while it is written
//   (O_TMPFILE; where the file system cannot, under an unpredictable name
//   beside it), that is given the name once complete, by renaming over the
//   old one: a reader sees the old file or the new one whole, and a render
//   that fails or is killed leaves nothing behind. An existing file is
//   replaced only if the user may write it, and keeps its mode, its extended
//   attributes (ACLs among them) and, for root, its owner;
// - an existing regular file is written in place, as the shell's > would,
//   where renaming over it cannot work (a folder the user may not write, a
//   sticky folder and another user's file, a file mounted over the name) and
//   where it has other hard links, which then give the new sound too;
// - a device, named pipe or anything else that is not a regular file, and a
//   file reached through a link only the kernel can follow (/dev/stdout), is
//   opened and written in place;
// - a directory is refused with EISDIR.
// A file-size limit shows as EFBIG as long as SIGXFSZ is ignored.
// On Windows `path` is UTF-8, and the new file, written whole under a
// temporary name beside it, replaces an existing one by ReplaceFileW, which
// keeps its attributes and access rights, or is renamed into place
// (MoveFileExW); a read-only file is refused with EACCES, and where no file
// can be made beside it the existing file is written in place.
[[nodiscard]] int WriteOutputFile(const std::string& path, std::span<const uint8_t> bytes);

// Whether standard output is a terminal, where a WAV image would only garble
// the screen. On Windows a console; the NUL device, which the C runtime's
// isatty also counts, is not one.
[[nodiscard]] bool StandardOutputIsATerminal();

// Writes every byte to `descriptor`; returns 0 or the errno of the failure.
[[nodiscard]] int WriteAll(int descriptor, std::span<const uint8_t> bytes);

}  // namespace lullbrook
