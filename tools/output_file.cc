#include "tools/output_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>
#include <cstring>
#include <optional>
#include <random>
#include <string_view>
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

// Holds back, while it lives, the signals that end a program from the
// keyboard, the session, a timer or another program, so that a render they
// interrupt cannot leave a file at a temporary name: the signal takes effect
// once it is gone.
class DeferredInterrupts {
 public:
  DeferredInterrupts() {
    sigset_t interrupts;
    sigemptyset(&interrupts);
    for (const int signal : {SIGHUP, SIGINT, SIGQUIT, SIGTERM, SIGUSR1, SIGUSR2, SIGALRM, SIGVTALRM,
                             SIGPROF, SIGXCPU, SIGPIPE}) {
      sigaddset(&interrupts, signal);
    }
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

// Gives `descriptor` every extended attribute of the file `from`, POSIX ACLs
// (system.posix_acl_access) among them.
int CopyExtendedAttributes(const std::string& from, int descriptor) {
  const ssize_t size = listxattr(from.c_str(), nullptr, 0);
  if (size <= 0) return size == 0 || errno == ENOTSUP ? 0 : errno;
  std::string names(static_cast<size_t>(size), '\0');
  const ssize_t listed = listxattr(from.c_str(), names.data(), names.size());
  if (listed < 0) return errno;
  for (size_t at = 0; at < static_cast<size_t>(listed); at += strlen(names.data() + at) + 1) {
    const char* name = names.data() + at;
    const ssize_t length = getxattr(from.c_str(), name, nullptr, 0);
    if (length < 0) return errno;
    std::string value(static_cast<size_t>(length), '\0');
    const ssize_t read = getxattr(from.c_str(), name, value.data(), value.size());
    if (read < 0) return errno;
    if (fsetxattr(descriptor, name, value.data(), static_cast<size_t>(read), 0) != 0) return errno;
  }
  return 0;
}

// A file at a temporary name is called ".lullbrook-render-PID-" and random
// letters, PID being the render's process id: a render killed (SIGKILL, which
// cannot be held back) while its file has such a name leaves it, and a later
// render into the same folder, seeing that no process PID runs any more,
// removes it.
constexpr std::string_view kTemporaryPrefix = ".lullbrook-render-";

std::string TemporaryStem(const std::string& folder) {
  return folder + std::string(kTemporaryPrefix) + std::to_string(getpid()) + "-";
}

// A name in `folder` no file is likely to have.
std::string TemporaryName(const std::string& folder) {
  constexpr char kLetters[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  std::random_device random;
  std::string name = TemporaryStem(folder);
  for (int i = 0; i < 8; ++i) name += kLetters[random() % (sizeof kLetters - 1)];
  return name;
}

// The process id in a name made by TemporaryStem, or 0 for any other name.
pid_t RenderOfTemporaryName(std::string_view name) {
  if (!name.starts_with(kTemporaryPrefix)) return 0;
  name.remove_prefix(kTemporaryPrefix.size());
  const size_t dash = name.find('-');
  if (dash == 0 || dash == std::string_view::npos || dash > 9 || dash + 1 == name.size()) return 0;
  pid_t render = 0;
  for (const char digit : name.substr(0, dash)) {
    if (digit < '0' || digit > '9') return 0;
    render = render * 10 + (digit - '0');
  }
  return render;
}

// Removes the files that renders killed at a temporary name left in `folder`:
// regular files of this user whose render no longer runs. Whatever cannot be
// read or removed stays; the render goes on regardless.
void RemoveLeftTemporaryFiles(const std::string& folder) {
  DIR* listing = opendir(folder.empty() ? "." : folder.c_str());
  if (listing == nullptr) return;
  while (const dirent* entry = readdir(listing)) {
    const pid_t render = RenderOfTemporaryName(entry->d_name);
    if (render <= 0 || kill(render, 0) == 0 || errno != ESRCH) continue;
    struct stat status;
    if (fstatat(dirfd(listing), entry->d_name, &status, AT_SYMLINK_NOFOLLOW) == 0 &&
        S_ISREG(status.st_mode) && status.st_uid == geteuid()) {
      unlinkat(dirfd(listing), entry->d_name, 0);
    }
  }
  closedir(listing);
}

// A new file for the sound, given its name only once it is complete.
// Where the file system can make a file without a name (O_TMPFILE), it has
// none until then, so a render that ends before leaves nothing. Elsewhere it
// is made at a temporary name, with interrupts held back while that name
// exists.
class NewFile {
 public:
  explicit NewFile(const std::string& folder) : folder_(folder) {
    descriptor_ =
        open(folder.empty() ? "." : folder.c_str(), O_TMPFILE | O_WRONLY | O_CLOEXEC, 0600);
    if (descriptor_ >= 0 || (errno != EOPNOTSUPP && errno != EISDIR)) {
      error_ = descriptor_ < 0 ? errno : 0;
      return;
    }
    deferred_.emplace();
    // Created new (O_EXCL) under a random name: nothing already there is
    // followed or reused.
    temporary_ = TemporaryStem(folder) + "XXXXXX";
    descriptor_ = mkostemp(temporary_.data(), O_CLOEXEC);
    if (descriptor_ < 0) temporary_.clear();
    error_ = descriptor_ < 0 ? errno : 0;
  }
  ~NewFile() {
    if (descriptor_ >= 0) close(descriptor_);
    if (!temporary_.empty()) unlink(temporary_.c_str());
  }
  NewFile(const NewFile&) = delete;
  NewFile& operator=(const NewFile&) = delete;

  // 0, or the errno value of the failure to make the file.
  int error() const { return error_; }
  int descriptor() const { return descriptor_; }

  // Gives the complete file the name `target`, replacing any file there.
  int NameAs(const std::string& target) {
    const DeferredInterrupts deferred;
    if (temporary_.empty()) {
      // Straight to the target when nothing is there: nothing in between.
      const int error = LinkAs(target);
      if (error != EEXIST) return error;
      if (const int linked = LinkAtTemporaryName(); linked != 0) return linked;
    }
    if (rename(temporary_.c_str(), target.c_str()) != 0) return errno;
    temporary_.clear();
    return 0;
  }

  // Closes the named file; 0 or the errno value of a late write error.
  int Close() {
    const int closed = close(descriptor_);
    descriptor_ = -1;
    return closed == 0 ? 0 : errno;
  }

 private:
  // Links the unnamed file at `name`: through /proc, or where that is not
  // mounted, by its descriptor (which needs privilege).
  int LinkAs(const std::string& name) {
    const std::string self = "/proc/self/fd/" + std::to_string(descriptor_);
    if (linkat(AT_FDCWD, self.c_str(), AT_FDCWD, name.c_str(), AT_SYMLINK_FOLLOW) == 0) return 0;
    if (errno != ENOENT) return errno;
    return linkat(descriptor_, "", AT_FDCWD, name.c_str(), AT_EMPTY_PATH) == 0 ? 0 : errno;
  }

  int LinkAtTemporaryName() {
    for (int tries = 0; tries < 100; ++tries) {
      const std::string name = TemporaryName(folder_);
      const int error = LinkAs(name);
      if (error == 0) temporary_ = name;
      if (error != EEXIST) return error;
    }
    return EEXIST;
  }

  std::string folder_;
  std::optional<DeferredInterrupts> deferred_;  // while a temporary name exists from the start
  int descriptor_ = -1;
  int error_ = 0;
  std::string temporary_;  // the file's name while it has a temporary one
};

int WriteInPlace(const std::string& path, std::span<const uint8_t> bytes, int flags) {
  const int descriptor = open(path.c_str(), O_WRONLY | O_NOCTTY | O_CLOEXEC | flags);
  if (descriptor < 0) return errno;
  const int error = WriteAll(descriptor, bytes);
  if (close(descriptor) != 0 && error == 0) return errno;
  return error;
}

// Whether a failure to replace a file by a renamed new one means that
// renaming cannot work there, while writing the file in place still can: a
// folder the user may not write, a sticky folder and a file of another user,
// a file mounted over another name, an attribute the user may not give.
bool RenameCannotWork(int error) {
  return error == EACCES || error == EPERM || error == EBUSY || error == EXDEV;
}

// Writes `bytes` as a new file named `target` once complete. When it replaces
// `replaced`, it takes over that file's mode, owner (for root) and extended
// attributes.
int WriteNewFile(const std::string& target, std::span<const uint8_t> bytes,
                 const struct stat* replaced) {
  RemoveLeftTemporaryFiles(FolderOf(target));
  NewFile file(FolderOf(target));
  if (file.error() != 0) return file.error();
  int error = ReserveSpace(file.descriptor(), bytes.size());
  if (error == 0) error = WriteAll(file.descriptor(), bytes);
  if (error == 0) error = TakeOverModeAndOwner(file.descriptor(), replaced);
  if (error == 0 && replaced != nullptr) error = CopyExtendedAttributes(target, file.descriptor());
  if (error == 0) error = file.NameAs(target);
  if (error == 0) error = file.Close();
  return error;
}

// Replaces the regular file `target`, found as `status`: by a new file
// renamed over it, or in place where that cannot work.
int ReplaceFile(const std::string& target, std::span<const uint8_t> bytes,
                const struct stat& status) {
  // A file of several names is written in place, so that every name gives
  // the new sound, as with the shell's >.
  if (status.st_nlink > 1) return WriteInPlace(target, bytes, O_TRUNC);
  const int error = WriteNewFile(target, bytes, &status);
  return RenameCannotWork(error) ? WriteInPlace(target, bytes, O_TRUNC) : error;
}

// Replaces the regular file that `path` names, if the user may write it.
int ReplaceRegularFile(const std::string& path, std::span<const uint8_t> bytes) {
  if (faccessat(AT_FDCWD, path.c_str(), W_OK, AT_EACCESS) != 0) return errno;
  const std::variant<std::string, int> followed = FollowLinks(path);
  if (const int* error = std::get_if<int>(&followed)) return *error;
  const std::string& target = std::get<std::string>(followed);
  // Whatever regular file the name holds now, even one another render put
  // there since, is replaced.
  struct stat found;
  if (lstat(target.c_str(), &found) == 0 && S_ISREG(found.st_mode)) {
    return ReplaceFile(target, bytes, found);
  }
  // A link only the kernel can follow, such as /dev/stdout to a file the
  // shell opened: the file has no name to rename onto, so it is written
  // where it is.
  return WriteInPlace(path, bytes, O_TRUNC);
}

}  // namespace

bool StandardOutputIsATerminal() { return isatty(STDOUT_FILENO) == 1; }

int WriteOutputFile(const std::string& path, std::span<const uint8_t> bytes) {
  struct stat status;
  if (stat(path.c_str(), &status) == 0) {
    if (S_ISDIR(status.st_mode)) return EISDIR;
    // Opened by the path, so that the kernel follows every link itself.
    if (!S_ISREG(status.st_mode)) return WriteInPlace(path, bytes, 0);
    return ReplaceRegularFile(path, bytes);
  }
  if (errno != ENOENT) return errno;
  // Absent, or a link to a name that is absent: the file is made there.
  const std::variant<std::string, int> followed = FollowLinks(path);
  if (const int* error = std::get_if<int>(&followed)) return *error;
  const std::string& target = std::get<std::string>(followed);
  // "name/" asks for a folder, which this never makes.
  if (target.ends_with('/')) return EISDIR;
  return WriteNewFile(target, bytes, nullptr);
}

}  // namespace lullbrook
