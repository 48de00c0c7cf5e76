#include "tools/output_file.h"

#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <variant>

namespace lullbrook {
namespace {

// As many links in a row as the kernel itself follows before ELOOP.
constexpr int kMostLinksInARow = 40;

// The folder part of `path`, with its slash ("" for a name in the current folder).
std::string FolderOf(const std::string& path) {
  const size_t slash = path.rfind('/');
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

// `path` with any symbolic links at its end followed, even to a target that
// does not exist yet; or an errno value.
std::variant<std::string, int> FollowLinks(std::string path) {
  for (int links = 0; links <= kMostLinksInARow; ++links) {
    struct stat status;
    if (lstat(path.c_str(), &status) != 0 || !S_ISLNK(status.st_mode)) return path;
    char target[PATH_MAX];
    const ssize_t length = readlink(path.c_str(), target, sizeof target);
    if (length < 0) return errno;
    if (static_cast<size_t>(length) == sizeof target) return ENAMETOOLONG;
    const std::string next(target, static_cast<size_t>(length));
    path = next.starts_with('/') ? next : FolderOf(path) + next;
  }
  return ELOOP;
}

mode_t ModeForANewFile() {
  const mode_t mask = umask(0);
  umask(mask);
  return 0666 & ~mask;
}

// Gives the new file the mode (and for root the owner) of the one it
// replaces, or the usual mode of a new file when it replaces nothing.
int TakeOverModeAndOwner(int descriptor, const struct stat* replaced) {
  if (replaced == nullptr) return fchmod(descriptor, ModeForANewFile()) == 0 ? 0 : errno;
  // Changing the owner clears set-id bits, so the mode is set after it.
  if (geteuid() == 0 && fchown(descriptor, replaced->st_uid, replaced->st_gid) != 0) return errno;
  return fchmod(descriptor, replaced->st_mode & 07777) == 0 ? 0 : errno;
}

// Holds back the signals that end a program from the keyboard or the
// session while it lives, so that an interrupted write cannot leave its
// temporary file behind: the signal takes effect once it is gone.
class DeferredInterrupts {
 public:
  DeferredInterrupts() {
    sigset_t interrupts;
    sigemptyset(&interrupts);
    for (const int signal : {SIGHUP, SIGINT, SIGQUIT, SIGTERM}) sigaddset(&interrupts, signal);
    sigprocmask(SIG_BLOCK, &interrupts, &before_);
  }
  ~DeferredInterrupts() { sigprocmask(SIG_SETMASK, &before_, nullptr); }
  DeferredInterrupts(const DeferredInterrupts&) = delete;
  DeferredInterrupts& operator=(const DeferredInterrupts&) = delete;

 private:
  sigset_t before_;
};

// Sets aside the disk space of a new file of `size` bytes, so that a full
// disk, a quota or a file-size limit shows before anything is written. It also
// spares the rename its cost on ext4, which otherwise starts writing the data
// out when a file whose blocks are not allocated yet replaces another. Where
// the file system cannot set space aside, the file goes without: the writing
// meets any other trouble itself.
int ReserveSpace(int descriptor, size_t size) {
  if (fallocate(descriptor, 0, 0, static_cast<off_t>(size)) == 0) return 0;
  return errno == ENOSPC || errno == EDQUOT || errno == EFBIG ? errno : 0;
}

// Writes a new file beside `target` and renames it over `target`.
int WriteBeside(const std::string& target, std::span<const uint8_t> bytes,
                const struct stat* replaced) {
  const DeferredInterrupts deferred;
  // A short fixed stem, so that a target name of any allowed length works.
  std::string temporary = FolderOf(target) + ".lullbrook-render-XXXXXX";
  // Created new (O_EXCL) under a random name: nothing already there is
  // followed or reused.
  const int descriptor = mkostemp(temporary.data(), O_CLOEXEC);
  if (descriptor < 0) return errno;
  int error = ReserveSpace(descriptor, bytes.size());
  if (error == 0) error = WriteAll(descriptor, bytes);
  if (error == 0) error = TakeOverModeAndOwner(descriptor, replaced);
  if (close(descriptor) != 0 && error == 0) error = errno;
  if (error == 0 && rename(temporary.c_str(), target.c_str()) != 0) error = errno;
  if (error != 0) unlink(temporary.c_str());
  return error;
}

int WriteInPlace(const std::string& path, std::span<const uint8_t> bytes, int flags) {
  const int descriptor = open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC | flags);
  if (descriptor < 0) return errno;
  const int error = WriteAll(descriptor, bytes);
  if (close(descriptor) != 0 && error == 0) return errno;
  return error;
}

bool SameFile(const struct stat& a, const struct stat& b) {
  return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Replaces the regular file that `path` names, if the user may write it.
int ReplaceRegularFile(const std::string& path, std::span<const uint8_t> bytes,
                       const struct stat& status) {
  if (faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0) return errno;
  const std::variant<std::string, int> followed = FollowLinks(path);
  if (const int* error = std::get_if<int>(&followed)) return *error;
  const std::string& target = std::get<std::string>(followed);
  struct stat found;
  if (stat(target.c_str(), &found) == 0 && SameFile(found, status)) {
    return WriteBeside(target, bytes, &status);
  }
  // A link only the kernel can follow, such as /dev/stdout to a file the
  // shell opened: the file has no name to rename onto, so it is written
  // where it is.
  return WriteInPlace(path, bytes, O_TRUNC);
}

}  // namespace

int WriteAll(int descriptor, std::span<const uint8_t> bytes) {
  while (!bytes.empty()) {
    const ssize_t written = write(descriptor, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) return errno;
    bytes = bytes.subspan(static_cast<size_t>(written));
  }
  return 0;
}

int WriteOutputFile(const std::string& path, std::span<const uint8_t> bytes) {
  struct stat status;
  if (stat(path.c_str(), &status) == 0) {
    if (S_ISDIR(status.st_mode)) return EISDIR;
    // Opened by the path, so that the kernel follows every link itself.
    if (!S_ISREG(status.st_mode)) return WriteInPlace(path, bytes, 0);
    return ReplaceRegularFile(path, bytes, status);
  }
  if (errno != ENOENT) return errno;
  // Absent, or a link to a name that is absent: the file is made there.
  const std::variant<std::string, int> followed = FollowLinks(path);
  if (const int* error = std::get_if<int>(&followed)) return *error;
  const std::string& target = std::get<std::string>(followed);
  // "name/" asks for a folder, which this never makes.
  if (target.ends_with('/')) return EISDIR;
  return WriteBeside(target, bytes, nullptr);
}

}  // namespace lullbrook
