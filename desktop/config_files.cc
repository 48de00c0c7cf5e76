/*
 * Reads and replaces the user's configuration files with POSIX calls, turning each failure into a
 * FileFault whose message holds strerror's text for the error. WriteFileAtomically makes the
 * missing folders, has ReplaceWith write the temporary file beside the target and rename it over
 * the target, and unlinks the temporary file when any step fails. ReadWholeFile reads in blocks
 * and stops once a size cap is passed. Descriptor closes each opened file or folder on every
 * return path.
 */
#include "desktop/config_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <system_error>

namespace lullbrook {
namespace {

// `error` is passed in rather than read here, so callers can save errno before later calls change
// it.
FileFault FaultOf(std::string_view doing, const std::filesystem::path& path, int error) {
  return {"cannot " + std::string(doing) + " " + path.string() + ": " + std::strerror(error)};
}

// Closes the descriptor when it goes.
class Descriptor {
 public:
  // A negative fd, as a failed open gives, is kept and never closed; copying is deleted so each fd
  // is closed once.
  explicit Descriptor(int fd) : fd_(fd) {}
  ~Descriptor() {
    if (fd_ >= 0) close(fd_);
  }
  Descriptor(const Descriptor&) = delete;
  Descriptor& operator=(const Descriptor&) = delete;
  int get() const { return fd_; }

 private:
  int fd_;
};

// Loops because write may take fewer bytes than asked; EINTR retries, and any other failure or a
// zero-byte write gives false.
bool WriteAll(int fd, const std::string& contents) {
  size_t written = 0;
  while (written < contents.size()) {
    const ssize_t now = write(fd, contents.data() + written, contents.size() - written);
    if (now < 0 && errno == EINTR) continue;
    if (now <= 0) return false;
    written += static_cast<size_t>(now);
  }
  return true;
}

// Makes `folder` and its missing parents, each with mode 0700.
std::optional<FileFault> MakeFolder(const std::filesystem::path& folder) {
  std::error_code error;
  // An existing folder ends the recursion, so only the missing tail of the path is made.
  if (std::filesystem::is_directory(folder, error)) return std::nullopt;
  // The parent of "/" is "/" itself, which stops the recursion at the root.
  if (folder.has_parent_path() && folder.parent_path() != folder) {
    if (auto fault = MakeFolder(folder.parent_path())) return fault;
  }
  // EEXIST is accepted because another process may make the folder between the check and mkdir.
  if (mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) {
    return FaultOf("make the folder", folder, errno);
  }
  return std::nullopt;
}

// Writes, flushes and renames the temporary file; false with errno set.
bool ReplaceWith(const std::filesystem::path& temporary, const std::filesystem::path& path,
                 const std::string& contents) {
  // O_EXCL makes open fail on a leftover file of the same name rather than write into it.
  const Descriptor file(open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600));
  if (file.get() < 0) return false;
  // The short-circuit order puts the bytes on the disk before the rename, so the rename never
  // exposes a partial file.
  return WriteAll(file.get(), contents) && fsync(file.get()) == 0 &&
         rename(temporary.c_str(), path.c_str()) == 0;
}

}  // namespace

std::optional<std::filesystem::path> ConfigHome() {
  const char* given = std::getenv("XDG_CONFIG_HOME");
  // An empty or relative XDG_CONFIG_HOME fails the '/' test and falls back to HOME.
  if (given != nullptr && given[0] == '/') return std::filesystem::path(given);
  const char* home = std::getenv("HOME");
  if (home == nullptr || home[0] != '/') return std::nullopt;
  return std::filesystem::path(home) / ".config";
}

std::variant<std::string, NoFile, FileFault> ReadWholeFile(const std::filesystem::path& path,
                                                           size_t largest) {
  const Descriptor file(open(path.c_str(), O_RDONLY | O_CLOEXEC));
  if (file.get() < 0) {
    if (errno == ENOENT) return NoFile{};
    return FaultOf("read", path, errno);
  }
  std::string contents;
  char block[4096];
  for (;;) {
    const ssize_t got = read(file.get(), block, sizeof block);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return FaultOf("read", path, errno);
    if (got == 0) return contents;
    contents.append(block, static_cast<size_t>(got));
    // The cap is checked after each append, so with largest 5000 the second block brings the size
    // to 8192, which is over the cap, and the file is refused; a file of exactly `largest` bytes
    // is accepted.
    if (contents.size() > largest) return FaultOf("read", path, EFBIG);
  }
}

std::optional<FileFault> WriteFileAtomically(const std::filesystem::path& path,
                                             const std::string& contents) {
  const std::filesystem::path folder = path.parent_path();
  if (auto fault = MakeFolder(folder)) return fault;
  // Hidden, and named for this process, so that two writers never share one.
  const std::filesystem::path temporary =
      folder / ("." + path.filename().string() + "." + std::to_string(getpid()) + ".new");
  if (!ReplaceWith(temporary, path, contents)) {
    // errno is saved before unlink, which may overwrite it.
    const int error = errno;
    unlink(temporary.c_str());
    return FaultOf("write", path, error);
  }
  // The rename itself reaches the disk with the folder.
  const Descriptor directory(open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (directory.get() >= 0) fsync(directory.get());
  return std::nullopt;
}

std::optional<FileFault> RemoveFile(const std::filesystem::path& path) {
  // ENOENT counts as success, so removing twice is no fault.
  if (unlink(path.c_str()) != 0 && errno != ENOENT) return FaultOf("remove", path, errno);
  return std::nullopt;
}

}  // namespace lullbrook
