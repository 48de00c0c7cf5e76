// lullbrook-render -o tried harder: renders racing for one name, renders
// killed halfway, and files whose replacement by renaming cannot work or
// would lose something.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <signal.h>
#include <spawn.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <sys/xattr.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "synth/sound_recipe.h"
#include "tests/tools/tool_run.h"

extern char** environ;

namespace lullbrook {
namespace {

namespace fs = std::filesystem;
using test_support::ImageOf;
using test_support::kCouldNotStart;
using test_support::kRenderTool;
using test_support::RunSettings;
using test_support::RunTool;
using test_support::Slurp;
using test_support::ToolRun;

constexpr char kOldContent[] = "what was there before";

// Starts the command, found on the PATH, without waiting for it; its output
// goes nowhere. -1 when it could not be started.
pid_t StartCommand(std::vector<std::string> command) {
  std::vector<char*> argv;
  for (std::string& word : command) argv.push_back(word.data());
  argv.push_back(nullptr);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, STDOUT_FILENO, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, "/dev/null", O_WRONLY, 0);
  pid_t child = -1;
  if (posix_spawnp(&child, argv[0], &actions, nullptr, argv.data(), environ) != 0) child = -1;
  posix_spawn_file_actions_destroy(&actions);
  return child;
}

// Starts the tool without waiting for it; its output goes nowhere.
pid_t StartTool(std::vector<std::string> arguments) {
  arguments.insert(arguments.begin(), kRenderTool);
  return StartCommand(std::move(arguments));
}

int WaitFor(pid_t child) {
  int status = 0;
  waitpid(child, &status, 0);
  return status;
}

// Whether `bytes` is a whole WAV image: as long as its header says.
bool WholeImage(const std::string& bytes) {
  if (bytes.size() < 44) return false;
  uint32_t riff_size = 0;
  for (int i = 3; i >= 0; --i) riff_size = riff_size << 8 | static_cast<uint8_t>(bytes[4 + i]);
  return bytes.size() == riff_size + 8u;
}

uint64_t InodeOf(const fs::path& path) {
  struct stat status;
  return stat(path.c_str(), &status) == 0 ? status.st_ino : 0;
}

std::set<std::string> NamesIn(const fs::path& folder) {
  std::set<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder))
    names.insert(entry.path().filename());
  return names;
}

void PlantOldFile(const fs::path& path) { std::ofstream(path) << kOldContent; }

class RenderOutputTest : public testing::Test {
 protected:
  void SetUp() override {
    base_ = fs::temp_directory_path() / ("render-output-test-" + std::to_string(getpid()));
    folder_ = base_ / "scene";
    fs::create_directories(folder_);
    fs::permissions(base_, fs::perms(0755));
    target_ = folder_ / "out.wav";
  }
  void TearDown() override {
    fs::permissions(folder_, fs::perms(0755));
    fs::remove_all(base_);
  }

  // Settings that run the tool as `nobody`, from a copy nobody may run.
  std::optional<RunSettings> AsNobody() {
    const passwd* nobody = getpwnam("nobody");
    if (nobody == nullptr) return std::nullopt;
    RunSettings settings;
    settings.user = *nobody;
    settings.tool = (base_ / "lullbrook-render").string();
    fs::copy_file(kRenderTool, settings.tool);
    fs::permissions(settings.tool, fs::perms(0755));
    return settings;
  }

  fs::path base_;
  fs::path folder_;
  fs::path target_;
};

TEST_F(RenderOutputTest, ReadersOfOneNameSeeOnlyWholeFilesWhileRendersRace) {
  PlantOldFile(target_);
  // Rounds of four renders started together, so that they name their files
  // at about the same moment, read all the while.
  constexpr int kRounds = 10;
  int reads = 0;
  int partial = 0;
  for (int round = 0; round < kRounds; ++round) {
    std::vector<pid_t> running;
    for (int i = 0; i < 4; ++i)
      running.push_back(StartTool({"-o", target_.string(), "Generate Brownish/White Noise"}));
    while (!running.empty()) {
      const std::string read = Slurp(target_);
      ++reads;
      if (read != kOldContent && !WholeImage(read)) ++partial;
      std::erase_if(running,
                    [](pid_t render) { return waitpid(render, nullptr, WNOHANG) == render; });
    }
  }
  EXPECT_EQ(partial, 0) << "of " << reads << " reads, " << partial
                        << " saw an empty or partial file";
  EXPECT_TRUE(WholeImage(Slurp(target_)));
  EXPECT_EQ(NamesIn(folder_), std::set<std::string>{"out.wav"}) << "a temporary file was left";
}

// Whether `child` has not ended yet; an ended child is left to be waited for.
bool Running(pid_t child) {
  siginfo_t info{};
  return waitid(P_PID, child, &info, WEXITED | WNOHANG | WNOWAIT) == 0 && info.si_pid == 0;
}

// Whether `child` holds a file in `folder` open: its new file, named or not.
bool HoldsAFileIn(pid_t child, const fs::path& folder) {
  std::error_code error;
  for (const fs::directory_entry& entry :
       fs::directory_iterator("/proc/" + std::to_string(child) + "/fd", error)) {
    const fs::path target = fs::read_symlink(entry.path(), error);
    if (!error && target.parent_path() == folder) return true;
  }
  return false;
}

TEST_F(RenderOutputTest, ARenderEndedBySignalWhileWritingLeavesNothing) {
  const int kSignals[] = {SIGKILL, SIGUSR1, SIGALRM, SIGTERM, SIGINT, SIGHUP};
  for (int attempt = 0; attempt < 3 * static_cast<int>(std::size(kSignals)); ++attempt) {
    const int signal = kSignals[attempt % std::size(kSignals)];
    SCOPED_TRACE(strsignal(signal));
    const pid_t render = StartTool({"-o", target_.string(), "Generate Brown Noise (Bassy)"});
    // Sent once the render has its new file open, or has ended.
    while (!HoldsAFileIn(render, folder_) && Running(render)) {
    }
    kill(render, signal);
    WaitFor(render);
    // Should the render have named its file before the signal came, the file
    // is whole.
    const std::set<std::string> names = NamesIn(folder_);
    if (!names.empty()) {
      ASSERT_EQ(names, std::set<std::string>{"out.wav"}) << "a temporary file was left";
      ASSERT_TRUE(WholeImage(Slurp(target_))) << "a partial file was left";
      fs::remove(target_);
    }
  }
}

// SIGKILL cannot be held back: a render killed as it renames its complete
// file over the old one leaves that file at its temporary name, and the next
// render into the folder removes it.
TEST_F(RenderOutputTest, AFileLeftByARenderKilledAtItsRenameIsRemovedByTheNextRender) {
  PlantOldFile(target_);
  // strace kills the render as it enters the rename: its file has a name then.
  const pid_t killed = StartCommand({"strace", "-f", "-qq", "-o", "/dev/null", "-e",
                                     "inject=rename,renameat,renameat2:signal=KILL", kRenderTool,
                                     "-o", target_.string(), "Generate Brown Noise"});
  if (killed < 0) GTEST_SKIP() << "strace could not be started";
  WaitFor(killed);
  const std::set<std::string> left = NamesIn(folder_);
  if (left.size() == 1) GTEST_SKIP() << "strace could not stop the render at its rename";
  ASSERT_EQ(left.size(), 2u) << "the old file and the one at a temporary name";
  EXPECT_EQ(Slurp(target_), kOldContent) << "the killed render replaced the file";

  const ToolRun next = RunTool({"-o", target_.string(), "Generate 440Hz Sine Wave"});
  ASSERT_EQ(next.exit_code, 0) << next.error;
  EXPECT_EQ(NamesIn(folder_), std::set<std::string>{"out.wav"}) << "the left file is still there";
  EXPECT_TRUE(WholeImage(Slurp(target_)));
}

// Sets the extended attribute `name` of `path` to `value`; false where the
// file system refuses such attributes.
bool SetAttribute(const fs::path& path, const char* name, const std::string& value) {
  return setxattr(path.c_str(), name, value.data(), value.size(), 0) == 0;
}

std::string AttributeOf(const fs::path& path, const char* name) {
  char value[256];
  const ssize_t length = getxattr(path.c_str(), name, value, sizeof value);
  return length < 0 ? std::string("(none: ") + strerror(errno) + ")" : std::string(value, length);
}

// A POSIX access ACL, as the kernel stores it: owner rw, user `id` rw, group
// r, mask rw, others r.
std::string AccessAclGivingUser(uint32_t id) {
  std::string acl;
  const auto put = [&acl](uint32_t value, int bytes) {
    for (int i = 0; i < bytes; ++i) acl.push_back(static_cast<char>(value >> (8 * i)));
  };
  put(2, 4);  // the format's version
  constexpr uint32_t kNoId = 0xffffffff;
  const struct {
    uint16_t tag, permissions;
    uint32_t id;
  } kEntries[] = {
      {0x01, 6, kNoId}, {0x02, 6, id}, {0x04, 4, kNoId}, {0x10, 6, kNoId}, {0x20, 4, kNoId}};
  for (const auto& entry : kEntries) {
    put(entry.tag, 2);
    put(entry.permissions, 2);
    put(entry.id, 4);
  }
  return acl;
}

TEST_F(RenderOutputTest, AReplacedFileKeepsItsExtendedAttributesAndAcl) {
  PlantOldFile(target_);
  std::vector<std::pair<const char*, std::string>> kept;
  if (SetAttribute(target_, "user.lullbrook.note", "kept"))
    kept.push_back({"user.lullbrook.note", ""});
  if (SetAttribute(target_, "system.posix_acl_access", AccessAclGivingUser(65534)))
    kept.push_back({"system.posix_acl_access", ""});
  if (kept.empty()) GTEST_SKIP() << "this file system refuses extended attributes and ACLs";
  for (auto& [name, value] : kept) value = AttributeOf(target_, name);
  const ToolRun run = RunTool({"-o", target_.string(), "Alarm Beep"});
  EXPECT_EQ(run.exit_code, 0) << run.error;
  EXPECT_TRUE(Slurp(target_) == ImageOf(kAlarmBeepRecipe)) << "not the beep";
  for (const auto& [name, value] : kept) EXPECT_EQ(AttributeOf(target_, name), value) << name;
}

TEST_F(RenderOutputTest, AFileOfSeveralNamesIsWrittenInPlaceForEveryName) {
  PlantOldFile(target_);
  fs::create_hard_link(target_, folder_ / "other.wav");
  const ToolRun run = RunTool({"-o", target_.string(), "Alarm Beep"});
  EXPECT_EQ(run.exit_code, 0) << run.error;
  EXPECT_EQ(InodeOf(target_), InodeOf(folder_ / "other.wav"));
  EXPECT_TRUE(Slurp(folder_ / "other.wav") == ImageOf(kAlarmBeepRecipe)) << "not the beep";
}

TEST_F(RenderOutputTest, AWritableFileInAFolderTheUserMayNotWriteIsWrittenInPlace) {
  PlantOldFile(target_);
  fs::permissions(target_, fs::perms(0666));
  RunSettings settings;
  if (geteuid() == 0) {
    // Root may write any folder: the case runs as nobody, in root's folder.
    std::optional<RunSettings> nobody = AsNobody();
    if (!nobody) GTEST_SKIP() << "no user `nobody` to run as";
    settings = *nobody;
  } else {
    fs::permissions(folder_, fs::perms(0555));
  }
  const uint64_t inode = InodeOf(target_);
  const ToolRun run = RunTool({"-o", target_.string(), "Alarm Beep"}, settings);
  if (run.exit_code == kCouldNotStart) GTEST_SKIP() << "the tool could not be started";
  EXPECT_EQ(run.exit_code, 0) << run.error;
  EXPECT_EQ(InodeOf(target_), inode);
  EXPECT_TRUE(Slurp(target_) == ImageOf(kAlarmBeepRecipe)) << "not the beep";
  EXPECT_EQ(NamesIn(folder_), std::set<std::string>{"out.wav"});
}

TEST_F(RenderOutputTest, AFileMountedOverTheNameIsWrittenInPlace) {
  if (geteuid() != 0) GTEST_SKIP() << "only root can mount";
  const fs::path mounted = base_ / "mounted.wav";
  PlantOldFile(mounted);
  PlantOldFile(target_);
  // In a mount namespace of its own, so nothing outlives the run.
  RunSettings settings;
  settings.tool = "/usr/bin/unshare";
  const ToolRun run =
      RunTool({"--mount", "--propagation", "private", "sh", "-c",
               "mount --bind \"$0\" \"$1\" || exit 99; exec \"$2\" -o \"$1\" 'Alarm Beep'",
               mounted.string(), target_.string(), kRenderTool},
              settings);
  if (run.exit_code == 99 || run.error.starts_with("unshare:"))
    GTEST_SKIP() << "this machine cannot mount here: " << run.error;
  EXPECT_EQ(run.exit_code, 0) << run.error;
  EXPECT_TRUE(Slurp(mounted) == ImageOf(kAlarmBeepRecipe)) << "not the beep";
  EXPECT_EQ(Slurp(target_), kOldContent);
  EXPECT_EQ(NamesIn(folder_), std::set<std::string>{"out.wav"});
}

}  // namespace
}  // namespace lullbrook
