#include <windows.h>

#include <algorithm>
#include <cerrno>
#include <iterator>
#include <random>
#include <string>

#include "platform/wide_text.h"
#include "tools/output_file.h"

namespace lullbrook {
namespace {

// The errno value that says what a Windows error code says.
int ErrnoOf(DWORD error) {
  switch (error) {
    case ERROR_FILE_NOT_FOUND:
    case ERROR_PATH_NOT_FOUND:
      return ENOENT;
    case ERROR_ACCESS_DENIED:
    case ERROR_SHARING_VIOLATION:
    case ERROR_LOCK_VIOLATION:
      return EACCES;
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return ENOSPC;
    case ERROR_FILENAME_EXCED_RANGE:
      return ENAMETOOLONG;
    case ERROR_INVALID_NAME:
    case ERROR_NO_UNICODE_TRANSLATION:
      return EINVAL;
    case ERROR_WRITE_PROTECT:
      return EROFS;
    case ERROR_FILE_EXISTS:
    case ERROR_ALREADY_EXISTS:
      return EEXIST;
    default:
      return EIO;
  }
}

int LastErrno() { return ErrnoOf(GetLastError()); }

// The UTF-8 path `path` made whole, from the drive down and with backslashes,
// the only form every call takes (ReplaceFileW under wine takes no other);
// empty where it is not UTF-8 or cannot be made whole.
std::wstring FullPath(const std::string& path) {
  const std::wstring wide = Wide(path, BadUtf8::kRefused);
  if (wide.empty()) return {};
  const DWORD length = GetFullPathNameW(wide.c_str(), 0, nullptr, nullptr);
  if (length == 0) return {};
  std::wstring full(length, L'\0');
  const DWORD written = GetFullPathNameW(wide.c_str(), length, full.data(), nullptr);
  if (written == 0 || written >= length) return {};
  full.resize(written);
  return full;
}

// The folder part of `path`, with its separator ("" for a name in the
// current folder).
std::wstring FolderOf(const std::wstring& path) {
  const size_t separator = path.rfind(L'\\');
  return separator == std::wstring::npos ? std::wstring() : path.substr(0, separator + 1);
}

// Writes every byte to `file`; 0 or the errno value of the failure.
int WriteAllTo(HANDLE file, std::span<const uint8_t> bytes) {
  while (!bytes.empty()) {
    const DWORD chunk = static_cast<DWORD>(std::min<size_t>(bytes.size(), 1 << 30));
    DWORD written = 0;
    if (!WriteFile(file, bytes.data(), chunk, &written, nullptr)) return LastErrno();
    bytes = bytes.subspan(written);
  }
  return 0;
}

// Makes the file `path` as `disposition` says and writes `bytes` to it.
int WriteFileAt(const std::wstring& path, std::span<const uint8_t> bytes, DWORD disposition) {
  const HANDLE file = CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, disposition,
                                  FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return LastErrno();
  int error = WriteAllTo(file, bytes);
  if (error == 0 && !FlushFileBuffers(file)) error = LastErrno();
  if (!CloseHandle(file) && error == 0) error = LastErrno();
  return error;
}

// A name in `folder` no file is likely to have, beginning as the temporary
// names of the Linux build do.
std::wstring TemporaryName(const std::wstring& folder) {
  constexpr wchar_t kLetters[] = L"abcdefghijklmnopqrstuvwxyz0123456789";
  std::random_device random;
  std::wstring name =
      folder + L".lullbrook-render-" + std::to_wstring(GetCurrentProcessId()) + L"-";
  for (int i = 0; i < 8; ++i) name += kLetters[random() % (std::size(kLetters) - 1)];
  return name;
}

// Gives the complete file at `temporary` the name `target`. ReplaceFileW
// keeps the replaced file's attributes and access rights; where that file has
// gone meanwhile, or ReplaceFileW took it away but could not rename the new
// one, the new one is moved into place.
bool PutInPlace(const std::wstring& temporary, const std::wstring& target, bool replacing) {
  if (replacing) {
    if (ReplaceFileW(target.c_str(), temporary.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS,
                     nullptr, nullptr)) {
      return true;
    }
    const DWORD error = GetLastError();
    if (error != ERROR_FILE_NOT_FOUND && error != ERROR_UNABLE_TO_MOVE_REPLACEMENT) return false;
  }
  return MoveFileExW(temporary.c_str(), target.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
}

// Writes the sound whole at a temporary name beside `target`, then gives it
// the name: a reader sees the old file or the new one whole.
int WriteNewFile(const std::wstring& target, std::span<const uint8_t> bytes, bool replacing) {
  std::wstring temporary;
  int error = EEXIST;
  for (int tries = 0; tries < 100 && error == EEXIST; ++tries) {
    temporary = TemporaryName(FolderOf(target));
    error = WriteFileAt(temporary, bytes, CREATE_NEW);
  }
  // A name taken every time belongs to other files, which stay.
  if (error == EEXIST) return error;
  if (error == 0 && !PutInPlace(temporary, target, replacing)) error = LastErrno();
  if (error != 0) DeleteFileW(temporary.c_str());
  return error;
}

}  // namespace

bool StandardOutputIsATerminal() {
  DWORD mode = 0;
  return GetConsoleMode(GetStdHandle(STD_OUTPUT_HANDLE), &mode) != 0;
}

int WriteOutputFile(const std::string& path, std::span<const uint8_t> bytes) {
  const std::wstring target = FullPath(path);
  if (target.empty()) return EINVAL;
  // "name\" asks for a folder, which this never makes.
  if (target.back() == L'\\') return EISDIR;
  const DWORD attributes = GetFileAttributesW(target.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) {
    const int error = LastErrno();
    return error == ENOENT ? WriteNewFile(target, bytes, false) : error;
  }
  if (attributes & FILE_ATTRIBUTE_DIRECTORY) return EISDIR;
  if (attributes & FILE_ATTRIBUTE_READONLY) return EACCES;
  const int error = WriteNewFile(target, bytes, true);
  // A folder where no new file can be made: the file is written in place.
  return error == EACCES ? WriteFileAt(target, bytes, TRUNCATE_EXISTING) : error;
}

}  // namespace lullbrook
