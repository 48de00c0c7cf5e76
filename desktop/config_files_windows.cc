#include <shlobj.h>
#include <windows.h>

#include <algorithm>
#include <string>

#include "desktop/config_files.h"
#include "desktop/windows_text.h"

namespace lullbrook {
namespace {

FileFault FaultOf(std::string_view doing, const std::filesystem::path& path, DWORD error) {
  return {"cannot " + std::string(doing) + " " + Narrow(path.native()) + ": " +
          SystemMessage(error)};
}

// Closes the handle when it goes.
class Handle {
 public:
  explicit Handle(HANDLE handle) : handle_(handle) {}
  ~Handle() {
    if (handle_ != INVALID_HANDLE_VALUE) CloseHandle(handle_);
  }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  HANDLE get() const { return handle_; }

 private:
  HANDLE handle_;
};

bool IsMissing(DWORD error) {
  return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}

// Makes `folder` and its missing parents; they take the access rights of the
// folder they are made in, which in the user's profile are the user's own.
std::optional<FileFault> MakeFolder(const std::filesystem::path& folder) {
  const DWORD attributes = GetFileAttributesW(folder.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY)) {
    return std::nullopt;
  }
  if (folder.has_relative_path() && folder.parent_path() != folder) {
    if (auto fault = MakeFolder(folder.parent_path())) return fault;
  }
  if (!CreateDirectoryW(folder.c_str(), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) {
    return FaultOf("make the folder", folder, GetLastError());
  }
  return std::nullopt;
}

bool WriteAll(HANDLE file, const std::string& contents) {
  size_t written = 0;
  while (written < contents.size()) {
    DWORD now = 0;
    const DWORD chunk = static_cast<DWORD>(std::min<size_t>(contents.size() - written, 1 << 30));
    if (!WriteFile(file, contents.data() + written, chunk, &now, nullptr)) return false;
    written += now;
  }
  return true;
}

// Writes and flushes the temporary file; 0 or what went wrong.
DWORD WriteFlushed(const std::filesystem::path& temporary, const std::string& contents) {
  const Handle file(CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
  if (file.get() == INVALID_HANDLE_VALUE) return GetLastError();
  if (!WriteAll(file.get(), contents) || !FlushFileBuffers(file.get())) return GetLastError();
  return 0;
}

// Gives the complete temporary file the name `path`. ReplaceFileW keeps the
// replaced file's attributes and access rights; where there is no file to
// replace, or ReplaceFileW took it away but could not rename the new one,
// the new one is moved into place, written through to the disk.
bool PutInPlace(const std::filesystem::path& temporary, const std::filesystem::path& path) {
  if (ReplaceFileW(path.c_str(), temporary.c_str(), nullptr, REPLACEFILE_IGNORE_MERGE_ERRORS,
                   nullptr, nullptr)) {
    return true;
  }
  const DWORD error = GetLastError();
  if (error != ERROR_FILE_NOT_FOUND && error != ERROR_UNABLE_TO_MOVE_REPLACEMENT) return false;
  return MoveFileExW(temporary.c_str(), path.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH);
}

}  // namespace

std::optional<std::filesystem::path> ConfigHome() {
  wchar_t* folder = nullptr;
  const HRESULT found = SHGetKnownFolderPath(FOLDERID_RoamingAppData, 0, nullptr, &folder);
  std::optional<std::filesystem::path> home;
  if (SUCCEEDED(found)) home = std::filesystem::path(folder);
  CoTaskMemFree(folder);
  return home;
}

std::variant<std::string, NoFile, FileFault> ReadWholeFile(const std::filesystem::path& path,
                                                           size_t largest) {
  const Handle file(CreateFileW(path.c_str(), GENERIC_READ,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (file.get() == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    if (IsMissing(error)) return NoFile{};
    return FaultOf("read", path, error);
  }
  std::string contents;
  char block[4096];
  for (;;) {
    DWORD got = 0;
    if (!ReadFile(file.get(), block, sizeof block, &got, nullptr)) {
      return FaultOf("read", path, GetLastError());
    }
    if (got == 0) return contents;
    contents.append(block, got);
    if (contents.size() > largest) return FaultOf("read", path, ERROR_FILE_TOO_LARGE);
  }
}

std::optional<FileFault> WriteFileAtomically(const std::filesystem::path& path,
                                             const std::string& contents) {
  const std::filesystem::path folder = path.parent_path();
  if (auto fault = MakeFolder(folder)) return fault;
  // Named for this process, so that two writers never share one.
  std::filesystem::path temporary = path;
  temporary.replace_filename(L"." + path.filename().wstring() + L"." +
                             std::to_wstring(GetCurrentProcessId()) + L".new");
  DWORD error = WriteFlushed(temporary, contents);
  if (error == 0 && !PutInPlace(temporary, path)) error = GetLastError();
  if (error != 0) {
    DeleteFileW(temporary.c_str());
    return FaultOf("write", path, error);
  }
  return std::nullopt;
}

std::optional<FileFault> RemoveFile(const std::filesystem::path& path) {
  if (!DeleteFileW(path.c_str()) && !IsMissing(GetLastError())) {
    return FaultOf("remove", path, GetLastError());
  }
  return std::nullopt;
}

}  // namespace lullbrook
