// The render tool as a user meets it: the real lullbrook-render binary, run
// with a command line, its standard output set up as asked, and the folder
// it writes to inspected afterwards.

#include <fcntl.h>
#include <grp.h>
#include <gtest/gtest.h>
#include <pwd.h>
#include <stdlib.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "synth/sound_recipe.h"
#include "tests/support/sha256.h"
#include "tests/tools/tool_run.h"

namespace lullbrook {
namespace {

namespace fs = std::filesystem;
using test_support::ImageOf;
using test_support::kCouldNotStart;
using test_support::kRenderTool;
using test_support::RunSettings;
using test_support::RunTool;
using test_support::Slurp;
using test_support::StandardOutput;
using test_support::ToolRun;

// Follows every usage error on standard error; OptionCases append it so the error text can be
// compared whole.
constexpr char kTryHelp[] = "Try 'lullbrook-render --help' for more information.\n";

// The umask can only be read by setting it, so it is set to 0 and the old mask is restored at
// once, leaving the process unchanged.
mode_t CurrentUmask() {
  const mode_t mask = umask(0);
  umask(mask);
  return mask;
}

// ---------------------------------------------------------------------------
// Targets of -o

enum class Kind { kAbsent, kRegular, kLink, kCharDevice, kNamedPipe, kFolder };

// Indexed by the enum value, so this array must follow the order of Kind; the words make a failed
// comparison readable.
const char* KindName(Kind kind) {
  constexpr const char* kNames[] = {"absent",           "regular file", "symbolic link",
                                    "character device", "named pipe",   "folder"};
  return kNames[static_cast<int>(kind)];
}

// lstat does not follow links, so a link is reported as a link and not as its target. Any lstat
// failure counts as absent, and any type not tested here is reported as a regular file.
Kind KindAt(const fs::path& path) {
  struct stat status;
  if (lstat(path.c_str(), &status) != 0) return Kind::kAbsent;
  if (S_ISLNK(status.st_mode)) return Kind::kLink;
  if (S_ISCHR(status.st_mode)) return Kind::kCharDevice;
  if (S_ISFIFO(status.st_mode)) return Kind::kNamedPipe;
  if (S_ISDIR(status.st_mode)) return Kind::kFolder;
  return Kind::kRegular;
}

// Masking with 07777 drops the file-type bits and keeps permissions plus the setuid, setgid and
// sticky bits; for example 0100640 becomes 0640.
mode_t ModeAt(const fs::path& path) {
  struct stat status;
  lstat(path.c_str(), &status);
  return status.st_mode & 07777;
}

// Written by PlantFile; Content::kOld requires a file to still hold exactly this text.
constexpr char kOldContent[] = "what was there before";
constexpr mode_t kNewFileMode = 0;  // stands for 0666 less the umask

// kAny leaves content unchecked, kBeep requires the beep image, and kOld requires kOldContent.
enum class Content { kAny, kBeep, kOld };

// What one name in the folder must be after the run.
struct Expected {
  std::string name;
  // Compared through KindName, so a mismatch prints words such as "symbolic link".
  Kind kind;
  mode_t mode = 0777;  // 0777: not checked (links, folders, devices)
  Content content = Content::kAny;
};

// One scene for -o: every case renders Alarm Beep to what plant returns, then checks the exit
// code, the whole standard error and every name left in the folder.
struct TargetCase {
  std::string name;
  // Makes the scene in the folder and returns the -o argument, or nullopt
  // when this machine cannot make it (the case is then skipped).
  std::function<std::optional<std::string>(const fs::path& folder)> plant;
  // 0 for success, 1 when the target cannot be written.
  int exit_code;
  std::string message;          // part of standard error; "" for none at all
  std::vector<Expected> after;  // every name in the folder afterwards
  // When set and the tests run as root, BecomeOwnerWhoMayNotWrite runs the tool as nobody, since
  // root could write anyway.
  bool as_owner_who_may_not_write = false;
  // The pipe's name goes into settings.drain, so the harness reads what arrives there; that text
  // must equal the beep image.
  bool through_a_named_pipe = false;
  // When set, standard output must be the beep image; otherwise it must be empty.
  bool beep_on_standard_output = false;
  // RLIM_INFINITY leaves the limit off. The cases that set it use 1000 bytes, which is far below
  // the 33244-byte beep image.
  rlim_t file_size_limit = RLIM_INFINITY;
};

// The temporary ofstream is closed at the end of the statement, before chmod, so even a read-only
// mode such as 0444 is set after the text is written and does not depend on the umask.
void PlantFile(const fs::path& path, mode_t mode) {
  std::ofstream(path) << kOldContent;
  chmod(path.c_str(), mode);
}

// Only root can create a device node; a nullopt return makes the case skip.
std::optional<std::string> PlantCharDevice(const fs::path& path) {
  // The null device's numbers: writing to it is harmless.
  if (geteuid() != 0 || mknod(path.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0) {
    return std::nullopt;
  }
  // A folder on a file system mounted nodev refuses to open devices.
  const int descriptor = open(path.c_str(), O_WRONLY);
  // A device that cannot be opened for writing would make the case fail for reasons that have
  // nothing to do with the tool, so the case is skipped instead.
  if (descriptor < 0) return std::nullopt;
  close(descriptor);
  return path.string();
}

// 255 bytes is NAME_MAX on Linux, so any name formed by adding characters to this one in the same
// folder would be too long.
const std::string kLongName(255, 'n');

std::vector<TargetCase> TargetCases() {
  // The mode 0 is checked later as 0666 with the umask bits cleared, which is the mode of a file
  // the tool created itself.
  const mode_t umask_mode = kNewFileMode;
  return {
      {"Absent",
       [](const fs::path& f) { return (f / "out.wav").string(); },
       0,
       "",
       {{"out.wav", Kind::kRegular, umask_mode, Content::kBeep}}},
      {"LongestName",
       [](const fs::path& f) { return (f / kLongName).string(); },
       0,
       "",
       {{kLongName, Kind::kRegular, umask_mode, Content::kBeep}}},
      {"ExistingFile",
       [](const fs::path& f) {
         // A replaced file must keep its own mode 0640 rather than take the new-file mode.
         PlantFile(f / "out.wav", 0640);
         return (f / "out.wav").string();
       },
       0,
       "",
       {{"out.wav", Kind::kRegular, 0640, Content::kBeep}}},
      {"PlantedLinksAtTemporaryNames",
       [](const fs::path& f) {
         // Links at several names inside the folder all point at victim. Afterwards each name must
         // still be a link, victim must still hold the old text with mode 0600, and no other name
         // may appear.
         PlantFile(f / "victim", 0600);
         for (const char* name :
              {"out.wav.partial", "out.wav.tmp", "out.wav~", ".lullbrook-render-XXXXXX"}) {
           fs::create_symlink(f / "victim", f / name);
         }
         return (f / "out.wav").string();
       },
       0,
       "",
       {{"out.wav", Kind::kRegular, umask_mode, Content::kBeep},
        {"victim", Kind::kRegular, 0600, Content::kOld},
        {"out.wav.partial", Kind::kLink},
        {"out.wav.tmp", Kind::kLink},
        {"out.wav~", Kind::kLink},
        {".lullbrook-render-XXXXXX", Kind::kLink}}},
      {"PlantedFileAtTemporaryName",
       [](const fs::path& f) {
         // A regular file planted at out.wav.partial must survive untouched beside the new
         // out.wav.
         PlantFile(f / "out.wav.partial", 0644);
         return (f / "out.wav").string();
       },
       0,
       "",
       {{"out.wav", Kind::kRegular, umask_mode, Content::kBeep},
        {"out.wav.partial", Kind::kRegular, 0644, Content::kOld}}},
      {"ReadOnlyFile",
       [](const fs::path& f) {
         // The file is read-only (0444); the tool must fail with Permission denied and leave the
         // old text in place.
         PlantFile(f / "out.wav", 0444);
         return (f / "out.wav").string();
       },
       1,
       "lullbrook-render: cannot write '{}/out.wav': Permission denied\n",
       {{"out.wav", Kind::kRegular, 0444, Content::kOld}},
       /*as_owner_who_may_not_write=*/true},
      {"LinkToFile",
       [](const fs::path& f) {
         // The link's target is relative. Writing through link.wav must fill real.wav, keep
         // real.wav at 0600, and leave link.wav a link.
         PlantFile(f / "real.wav", 0600);
         fs::create_symlink("real.wav", f / "link.wav");
         return (f / "link.wav").string();
       },
       0,
       "",
       {{"link.wav", Kind::kLink}, {"real.wav", Kind::kRegular, 0600, Content::kBeep}}},
      {"DanglingLink",
       [](const fs::path& f) {
         // The link points at a name that does not exist; the tool must create made.wav through it
         // with the new-file mode.
         fs::create_symlink("made.wav", f / "link.wav");
         return (f / "link.wav").string();
       },
       0,
       "",
       {{"link.wav", Kind::kLink}, {"made.wav", Kind::kRegular, umask_mode, Content::kBeep}}},
      {"CharacterDevice",
       [](const fs::path& f) { return PlantCharDevice(f / "null"); },
       0,
       "",
       {{"null", Kind::kCharDevice}}},
      {"NamedPipe",
       [](const fs::path& f) {
         // The harness reads the pipe, and the pipe must still be there with mode 0600 afterwards.
         mkfifo((f / "pipe").c_str(), 0600);
         return (f / "pipe").string();
       },
       0,
       "",
       {{"pipe", Kind::kNamedPipe, 0600}},
       false,
       /*through_a_named_pipe=*/true},
      {"Folder",
       [](const fs::path& f) {
         // A folder as the target gives exit 1 with Is a directory, and the folder is left alone.
         fs::create_directory(f / "adir");
         return (f / "adir").string();
       },
       1,
       "lullbrook-render: cannot write '{}/adir': Is a directory\n",
       {{"adir", Kind::kFolder}}},
      {"FolderWithSlash",
       [](const fs::path& f) {
         fs::create_directory(f / "adir");
         // The trailing slash must not change the outcome for an existing folder.
         return (f / "adir/").string();
       },
       1,
       "lullbrook-render: cannot write '{}/adir/': Is a directory\n",
       {{"adir", Kind::kFolder}}},
      {"AbsentNameWithSlash",
       [](const fs::path& f) { return (f / "new/").string(); },
       1,
       "lullbrook-render: cannot write '{}/new/': Is a directory\n",
       {}},
      {"FolderThatDoesNotExist",
       [](const fs::path& f) { return (f / "missing" / "x.wav").string(); },
       1,
       "lullbrook-render: cannot write '{}/missing/x.wav': No such file or directory\n",
       {}},
      {"ControlCharactersInTheName",
       [](const fs::path& f) { return (f / "\x1b[31m\n" / "x.wav").string(); },
       1,
       "lullbrook-render: cannot write '{}/\\x1b[31m\\x0a/x.wav': No such file or directory\n",
       {}},
      {"Dash",
       [](const fs::path&) { return std::string("-"); },
       0,
       "",
       {},
       false,
       false,
       /*beep_on_standard_output=*/true},
      {"FileSizeLimit",
       [](const fs::path& f) { return (f / "out.wav").string(); },
       1,
       "lullbrook-render: cannot write '{}/out.wav': File too large\n",
       {},
       false,
       false,
       false,
       /*file_size_limit=*/1000},
      {"FileSizeLimitOverAnExistingFile",
       [](const fs::path& f) {
         PlantFile(f / "out.wav", 0600);
         return (f / "out.wav").string();
       },
       1,
       "lullbrook-render: cannot write '{}/out.wav': File too large\n",
       {{"out.wav", Kind::kRegular, 0600, Content::kOld}},
       false,
       false,
       false,
       1000},
  };
}

// Names the case in gtest output.
void PrintTo(const TargetCase& c, std::ostream* os) { *os << c.name; }

// Only the first "{}" is replaced. For example, "'{}/adir'" with folder /tmp/render-test-12/scene
// becomes "'/tmp/render-test-12/scene/adir'".
std::string WithFolder(std::string text, const fs::path& folder) {
  if (const size_t at = text.find("{}"); at != std::string::npos) {
    text.replace(at, 2, folder.string());
  }
  return text;
}

// base_ holds the scene folder and, when needed, a copy of the tool, so inspecting folder_ never
// sees the tool itself.
class RenderTargetTest : public testing::TestWithParam<TargetCase> {
 protected:
  void SetUp() override {
    base_ = fs::temp_directory_path() / ("render-test-" + std::to_string(getpid()));
    folder_ = base_ / "scene";
    fs::create_directories(folder_);
    // Another user must reach the tool's copy and the scene.
    fs::permissions(base_, fs::perms(0755));
  }
  // Removes the scene and any copy of the tool together.
  void TearDown() override { fs::remove_all(base_); }

  // When the tests run as root, who may write anything, the case runs as
  // `nobody`, owner of the scene, from a copy of the tool nobody may run.
  bool BecomeOwnerWhoMayNotWrite(RunSettings& settings) {
    // A user other than root already cannot write a 0444 file, so nothing needs to change.
    if (geteuid() != 0) return true;
    const passwd* nobody = getpwnam("nobody");
    // Returning false makes the case skip.
    if (nobody == nullptr) return false;
    settings.user = *nobody;
    settings.tool = (base_ / "lullbrook-render").string();
    fs::copy_file(kRenderTool, settings.tool);
    fs::permissions(settings.tool, fs::perms(0755));
    // lchown changes the owner of the links themselves, not of their targets; the folder's own
    // owner comes last, and its result decides the return value.
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(folder_)) {
      lchown(entry.path().c_str(), nobody->pw_uid, nobody->pw_gid);
    }
    return chown(folder_.c_str(), nobody->pw_uid, nobody->pw_gid) == 0;
  }

  fs::path base_;
  fs::path folder_;
};

TEST_P(RenderTargetTest, WritesWhatThePathNamesAndLeavesTheRestAlone) {
  const TargetCase& c = GetParam();
  const std::optional<std::string> target = c.plant(folder_);
  // plant returns nullopt when the machine lacks what the scene needs.
  if (!target) GTEST_SKIP() << "this machine cannot set the scene up (needs root and devices)";
  RunSettings settings;
  settings.file_size_limit = c.file_size_limit;
  if (c.through_a_named_pipe) settings.drain = *target;
  if (c.as_owner_who_may_not_write && !BecomeOwnerWhoMayNotWrite(settings)) {
    GTEST_SKIP() << "no user `nobody` to run as";
  }
  // Every case renders the same sound, so one beep image serves for all the comparisons.
  const ToolRun run = RunTool({"-o", *target, "Alarm Beep"}, settings);
  // kCouldNotStart means the tool never ran, so the case is skipped instead of failing.
  if (run.exit_code == kCouldNotStart)
    GTEST_SKIP() << "the tool could not be started: " << run.error;

  const std::string beep = ImageOf(kAlarmBeepRecipe);
  EXPECT_EQ(run.exit_code, c.exit_code) << run.error;
  // An empty message means nothing at all may appear on standard error; the folder path is
  // substituted into the expected text.
  EXPECT_EQ(run.error, WithFolder(c.message, folder_));
  EXPECT_EQ(run.output, c.beep_on_standard_output ? beep : "");
  if (c.through_a_named_pipe) {
    EXPECT_EQ(run.drained, beep);
  }

  // Every name in the folder is collected; comparing this set with the expected names at the end
  // catches both leftover temporary files and removed files.
  std::set<std::string> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder_)) {
    names.insert(entry.path().filename());
  }
  std::set<std::string> expected_names;
  for (const Expected& e : c.after) {
    expected_names.insert(e.name);
    SCOPED_TRACE(e.name);
    const fs::path path = folder_ / e.name;
    EXPECT_EQ(KindName(KindAt(path)), std::string(KindName(e.kind)));
    // Expected mode 0 is compared with 0666 minus the umask, so umask 022 gives 0644; a mode of
    // 0777 skips the check.
    const mode_t mode = e.mode == kNewFileMode ? 0666 & ~CurrentUmask() : e.mode;
    if (mode != 0777) {
      EXPECT_EQ(ModeAt(path), mode) << std::oct << ModeAt(path);
    }
    if (e.content == Content::kBeep) {
      // Compared with == inside EXPECT_TRUE, so a failure prints "not the beep" rather than both
      // images.
      EXPECT_TRUE(Slurp(path) == beep) << "not the beep";
    }
    if (e.content == Content::kOld) {
      EXPECT_EQ(Slurp(path), kOldContent);
    }
  }
  EXPECT_EQ(names, expected_names) << "something was left behind or removed";
}

// Each case's name becomes its test name.
INSTANTIATE_TEST_SUITE_P(Targets, RenderTargetTest, testing::ValuesIn(TargetCases()),
                         [](const auto& info) { return info.param.name; });

// As root, the file replaced keeps its owner as well as its mode.
TEST(RenderTargetOwner, ReplacedFileKeepsItsOwnerWhenRootWrites) {
  // Root writes the file while nobody owns it. Afterwards the owner, the group, the 0604 mode and
  // the beep content must all hold.
  if (geteuid() != 0) GTEST_SKIP() << "only root can give a file away";
  const passwd* nobody = getpwnam("nobody");
  if (nobody == nullptr) GTEST_SKIP() << "no user `nobody`";
  const fs::path folder = fs::temp_directory_path() / ("render-owner-" + std::to_string(getpid()));
  fs::create_directories(folder);
  const fs::path path = folder / "theirs.wav";
  PlantFile(path, 0604);
  ASSERT_EQ(chown(path.c_str(), nobody->pw_uid, nobody->pw_gid), 0);
  const ToolRun run = RunTool({"-o", path.string(), "Alarm Beep"});
  EXPECT_EQ(run.exit_code, 0) << run.error;
  struct stat status;
  ASSERT_EQ(stat(path.c_str(), &status), 0);
  EXPECT_EQ(status.st_uid, nobody->pw_uid);
  EXPECT_EQ(status.st_gid, nobody->pw_gid);
  EXPECT_EQ(status.st_mode & 07777, 0604u);
  EXPECT_TRUE(Slurp(path) == ImageOf(kAlarmBeepRecipe));
  fs::remove_all(folder);
}

// ---------------------------------------------------------------------------
// Options and standard output

struct OptionCase {
  std::string name;
  std::vector<std::string> arguments;
  int exit_code;
  std::string output;  // what standard output starts with
  std::string error;   // standard error, whole
  // Selects how the harness sets up standard output: captured, a pipe, a full device, closed, or a
  // terminal.
  StandardOutput standard_output = StandardOutput::kCaptured;
};

const std::string kVersionLine = "lullbrook-render (Lullbrook) " LULLBROOK_VERSION "\n";
const std::string kUsage = "Usage: lullbrook-render [-o FILE] [-s SEED] SOUND\n";
// Stands for the names --list prints, each indented by two spaces.
constexpr char kEverySound[] = "{every sound}";
// The system's error text follows this prefix, for example "No space left on device".
const std::string kCannotWriteOutput = "lullbrook-render: cannot write to standard output: ";

std::vector<OptionCase> OptionCases() {
  // Exit code 0 is expected for help, version, list and successful renders, 2 for bad command
  // lines and terminals, and 1 when standard output cannot be written. kEverySound is replaced
  // with the indented list before comparing.
  return {
      {"Help", {"--help"}, 0, kUsage, ""},
      {"ShortHelp", {"-h"}, 0, kUsage, ""},
      {"HelpWinsOverASound", {"Alarm Beep", "--help"}, 0, kUsage, ""},
      {"Version", {"--version"}, 0, kVersionLine, ""},
      {"ShortVersion", {"-V"}, 0, kVersionLine, ""},
      {"List", {"--list"}, 0, "Generate Brown Noise\n", ""},
      {"ShortList", {"-l"}, 0, "Generate Brown Noise\n", ""},
      {"UnknownShortOption",
       {"-x"},
       2,
       "",
       std::string("lullbrook-render: invalid option -- 'x'\n") + kTryHelp},
      {"UnknownLongOption",
       {"--loud", "Alarm Beep"},
       2,
       "",
       std::string("lullbrook-render: unrecognized option '--loud'\n") + kTryHelp},
      {"OutputWithoutFile",
       {"Alarm Beep", "-o"},
       2,
       "",
       std::string("lullbrook-render: option requires an argument -- 'o'\n") + kTryHelp},
      {"LongOutputWithoutFile",
       {"Alarm Beep", "--output"},
       2,
       "",
       std::string("lullbrook-render: option '--output' requires an argument\n") + kTryHelp},
      {"SeedNotANumber",
       {"--seed=twelve", "Alarm Beep"},
       2,
       "",
       std::string("lullbrook-render: invalid seed 'twelve' (a whole number from 0 to "
                   "4294967295)\n") +
           kTryHelp},
      {"SeedPastTheLargest",
       {"-s", "4294967296", "Alarm Beep"},
       2,
       "",
       std::string("lullbrook-render: invalid seed '4294967296' (a whole number from 0 to "
                   "4294967295)\n") +
           kTryHelp},
      {"NegativeSeed",
       {"--seed=-1", "Alarm Beep"},
       2,
       "",
       std::string("lullbrook-render: invalid seed '-1' (a whole number from 0 to "
                   "4294967295)\n") +
           kTryHelp},
      {"ListWithAnOperand",
       {"--list", "extra"},
       2,
       "",
       std::string("lullbrook-render: extra operand 'extra'\n") + kTryHelp},
      {"ListWithOutput",
       {"--list", "-o", "names.txt"},
       2,
       "",
       std::string("lullbrook-render: --list prints to standard output; drop --output\n") +
           kTryHelp},
      {"TwoSounds",
       {"Alarm Beep", "Generate Brown Noise"},
       2,
       "",
       std::string("lullbrook-render: extra operand 'Generate Brown Noise' (quote a sound name "
                   "that has spaces)\n") +
           kTryHelp},
      {"NoSound",
       {},
       2,
       "",
       std::string("lullbrook-render: missing sound name (--list shows them)\n") + kTryHelp},
      {"DoubleDashEndsOptions",
       {"--", "--list"},
       2,
       "",
       std::string("lullbrook-render: unknown sound '--list'; the sounds are:\n") + kEverySound},
      {"NameInOtherCase",
       {"generate brown noise"},
       2,
       "",
       std::string("lullbrook-render: unknown sound 'generate brown noise'; did you mean "
                   "'Generate Brown Noise'?\n") +
           kTryHelp},
      {"NameWithOtherSpacing",
       {"Generate  440Hz Sine  Wave "},
       2,
       "",
       std::string("lullbrook-render: unknown sound 'Generate  440Hz Sine  Wave '; did you mean "
                   "'Generate 440Hz Sine Wave'?\n") +
           kTryHelp},
      {"NameWithControlCharacters",
       {"Alarm\x1b]0;owned\x07 Beep"},
       2,
       "",
       std::string("lullbrook-render: unknown sound 'Alarm\\x1b]0;owned\\x07 Beep'; the sounds "
                   "are:\n") +
           kEverySound},
      {"ListToAFullDevice",
       {"--list"},
       1,
       "",
       kCannotWriteOutput + "No space left on device\n",
       StandardOutput::kFullDevice},
      {"ListToAClosedOutput",
       {"--list"},
       1,
       "",
       kCannotWriteOutput + "Bad file descriptor\n",
       StandardOutput::kClosed},
      {"HelpToAFullDevice",
       {"--help"},
       1,
       "",
       kCannotWriteOutput + "No space left on device\n",
       StandardOutput::kFullDevice},
      // The kernel's own link to standard output, whatever that is.
      {"DevStdoutAsAPipe",
       {"-o", "/dev/stdout", "Alarm Beep"},
       0,
       "RIFF",
       "",
       StandardOutput::kPipe},
      {"DevStdoutAsAFile", {"-o", "/dev/stdout", "Alarm Beep"}, 0, "RIFF", ""},
      {"SoundToAFullDevice",
       {"Alarm Beep"},
       1,
       "",
       kCannotWriteOutput + "No space left on device\n",
       StandardOutput::kFullDevice},
      {"SoundToAClosedOutput",
       {"-o", "-", "Alarm Beep"},
       1,
       "",
       kCannotWriteOutput + "Bad file descriptor\n",
       StandardOutput::kClosed},
      {"SoundToATerminal",
       {"Alarm Beep"},
       2,
       "",
       "lullbrook-render: will not write a WAV image to a terminal; use -o FILE or a pipe\n",
       StandardOutput::kTerminal},
      {"DashToATerminal",
       {"-o", "-", "Alarm Beep"},
       2,
       "",
       "lullbrook-render: will not write a WAV image to a terminal; use -o FILE or a pipe\n",
       StandardOutput::kTerminal},
  };
}

void PrintTo(const OptionCase& c, std::ostream* os) { *os << c.name; }

class RenderOptionTest : public testing::TestWithParam<OptionCase> {};

// The names --list prints, each on its own line indented by two spaces.
std::string IndentedSoundList() {
  // Two spaces go before the first character of each line. For example, "A\nB\n" becomes "  A\n
  // B\n"; the final newline gets no spaces after it because the loop ends there.
  std::string indented;
  for (const char c : RunTool({"--list"}).output) {
    if (indented.empty() || indented.back() == '\n') indented += "  ";
    indented += c;
  }
  return indented;
}

TEST_P(RenderOptionTest, AnswersAsAGnuToolDoes) {
  const OptionCase& c = GetParam();
  std::string error = c.error;
  // Only the first occurrence of the placeholder is replaced.
  if (const size_t at = error.find(kEverySound); at != std::string::npos) {
    error.replace(at, std::string_view(kEverySound).size(), IndentedSoundList());
  }
  RunSettings settings;
  settings.standard_output = c.standard_output;
  const ToolRun run = RunTool(c.arguments, settings);
  EXPECT_EQ(run.exit_code, c.exit_code);
  // Only the start of standard output is compared, so the help and version cases need not spell
  // out every line.
  EXPECT_TRUE(run.output.starts_with(c.output)) << run.output.substr(0, 200);
  // starts_with with an empty prefix is always true, so empty expected output has to be checked
  // separately.
  if (c.output.empty()) {
    EXPECT_EQ(run.output, "");
  }
  EXPECT_EQ(run.error, error);
}

INSTANTIATE_TEST_SUITE_P(Options, RenderOptionTest, testing::ValuesIn(OptionCases()),
                         [](const auto& info) { return info.param.name; });

// Same per-process scratch folder as the target tests, without a separate place for a copy of the
// tool.
class RenderCommandTest : public testing::Test {
 protected:
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("render-test-" + std::to_string(getpid()));
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }
  fs::path folder_;
};

TEST_F(RenderCommandTest, WritesTheSameImageTheProgramGenerates) {
  const std::string path = (folder_ / "tone.wav").string();
  ASSERT_EQ(RunTool({"-o", path, "Generate 440Hz Sine Wave"}).exit_code, 0);
  EXPECT_TRUE(Slurp(path) == ImageOf({Generator::kSineTone, 440}));
  // One name only: the file written, with no temporary file left beside it.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 1);
}

TEST_F(RenderCommandTest, EverySpellingOfTheOutputOptionWritesTheFile) {
  const std::string path = (folder_ / "beep.wav").string();
  const std::vector<std::vector<std::string>> spellings = {
      {"-o", path, "Alarm Beep"},         {"-o" + path, "Alarm Beep"},
      {"--output=" + path, "Alarm Beep"}, {"--output", path, "Alarm Beep"},
      {"Alarm Beep", "-o", path},
  };
  // The file is removed before each spelling, so a file left from the previous spelling cannot
  // make the check pass; SCOPED_TRACE shows which spelling failed.
  for (const auto& arguments : spellings) {
    SCOPED_TRACE(arguments[0]);
    fs::remove(path);
    const ToolRun run = RunTool(arguments);
    EXPECT_EQ(run.exit_code, 0) << run.error;
    EXPECT_EQ(run.output, "");
    EXPECT_TRUE(Slurp(path) == ImageOf(kAlarmBeepRecipe));
  }
}

TEST_F(RenderCommandTest, ReplacesAnExistingFileWhole) {
  const std::string path = (folder_ / "sound.wav").string();
  ASSERT_EQ(RunTool({"-o", path, "Generate Brownish/White Noise"}).exit_code, 0);
  ASSERT_EQ(RunTool({"-o", path, "Alarm Beep"}).exit_code, 0);
  // Exactly the beep's size, 44 + 33200 bytes, whatever the noise render wrote before it.
  EXPECT_EQ(fs::file_size(path), 44u + 33200u);
  EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 1);
}

// README promises that the first brown noise of a run is the same file every
// time; these are those files. A change to the walk, its bounds, its engines
// or their order changes them.
struct PinnedRender {
  std::string sound;
  std::string sha256;
};

const PinnedRender kPinnedRenders[] = {
    {"Generate Brown Noise", "1c1ed5505fac71dadb80d06dacbdf2b917d0a3693ea81bfdb21b578a52ada40d"},
    {"Generate Brown Noise (Bassy)",
     "0b50490872618ddd96e39b79dc3a1323da1aa9c787f999bc127bdc6262ce456d"},
};

// Each sound is rendered with no seed, and the SHA-256 of standard output must equal the pinned
// digest.
TEST_F(RenderCommandTest, TheFirstBrownNoisesAreThePinnedFiles) {
  for (const PinnedRender& pinned : kPinnedRenders) {
    SCOPED_TRACE(pinned.sound);
    const ToolRun run = RunTool({pinned.sound});
    ASSERT_EQ(run.exit_code, 0) << run.error;
    EXPECT_EQ(test_support::Sha256Hex(run.output), pinned.sha256)
        << "the rendered noise changed; if that was meant, pin the new digest";
  }
}

// A seed makes the white and brownish noises the same from run to run, and
// another seed another noise; the largest seed is taken too.
TEST_F(RenderCommandTest, ASeedGivesTheSameNoiseEveryTime) {
  // The long and short seed forms with the same value must give the same bytes. 4294967295, which
  // is 2 to the 32nd minus 1, must be accepted and must give different bytes.
  for (const char* sound :
       {"Generate Absolute Random White Noise", "Generate Brownish/White Noise"}) {
    SCOPED_TRACE(sound);
    const ToolRun first = RunTool({"--seed=7", sound});
    const ToolRun again = RunTool({"-s", "7", sound});
    const ToolRun other = RunTool({"--seed=4294967295", sound});
    ASSERT_EQ(first.exit_code, 0) << first.error;
    ASSERT_EQ(other.exit_code, 0) << other.error;
    EXPECT_EQ(first.output, again.output);
    EXPECT_NE(first.output, other.output);
  }
}

TEST_F(RenderCommandTest, AlarmBeepGoesToStandardOutput) {
  const ToolRun run = RunTool({"Alarm Beep"});
  EXPECT_EQ(run.exit_code, 0);
  // 44 header bytes plus 16600 samples of 2 bytes each.
  EXPECT_EQ(run.output.size(), 44u + 33200u);
}

TEST_F(RenderCommandTest, ListNamesTheSevenEntriesAndTheBeep) {
  const ToolRun run = RunTool({"--list"});
  EXPECT_EQ(run.exit_code, 0);
  // Eight newline characters mean eight names, one per line.
  EXPECT_EQ(std::count(run.output.begin(), run.output.end(), '\n'), 8);
  EXPECT_NE(run.output.find("Generate Brown Noise (Bassy)\n"), std::string::npos);
  EXPECT_NE(run.output.find("Alarm Beep\n"), std::string::npos);
}

}  // namespace
}  // namespace lullbrook
