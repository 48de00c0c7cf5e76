/*
 * Checks SoundSystemEnvironment by reading the process environment around it: ConfigFoldersWith
 * joins the program's folder onto a config search path, and an instance sets XDG_CONFIG_DIRS,
 * PULSE_PROP_OVERRIDE and ALSOFT_LOGLEVEL while it lives, puts them back when destroyed, and keeps
 * values the user already set. ProgramConfigFolder is checked by its ending, and BackgroundWork by
 * how Collect hands over a result and how long it waits. EnvironmentTest saves the four variables
 * before each test and restores them after it, so one test's setenv calls never reach the next
 * test.
 */
#include "audio/sound_system_environment.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <optional>
#include <ostream>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "audio/background_work.h"

namespace lullbrook {
namespace {

using std::chrono::milliseconds;

// current is the XDG_CONFIG_DIRS value given to ConfigFoldersWith, where nullptr is the unset
// case; expected is the whole joined list.
struct FoldersCase {
  const char* name;
  const char* current;
  std::string expected;
};
// Lets gtest name a failing case by its name rather than print the struct's bytes.
void PrintTo(const FoldersCase& c, std::ostream* os) { *os << c.name; }

class ConfigFoldersTest : public testing::TestWithParam<FoldersCase> {};

// The program's folder comes last, so every folder of the user's is read
// after it and wins.
TEST_P(ConfigFoldersTest, AddsTheProgramsFolderLast) {
  EXPECT_EQ(SoundSystemEnvironment::ConfigFoldersWith(GetParam().current, "/opt/own"),
            GetParam().expected);
}

// Unset and empty both fall back to /etc/xdg, the XDG default, so system folders are still
// searched; a list of any length just gets ':' and the folder appended, e.g. "/a:/b" becomes
// "/a:/b:/opt/own".
INSTANTIATE_TEST_SUITE_P(Values, ConfigFoldersTest,
                         testing::Values(FoldersCase{"Unset", nullptr, "/etc/xdg:/opt/own"},
                                         FoldersCase{"Empty", "", "/etc/xdg:/opt/own"},
                                         FoldersCase{"One", "/etc/site", "/etc/site:/opt/own"},
                                         FoldersCase{"Two", "/a:/b", "/a:/b:/opt/own"}),
                         [](const auto& info) { return std::string(info.param.name); });

// Maps an unset variable to "(unset)", so a check can tell unset apart from an empty value.
std::string Variable(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? "(unset)" : value;
}

// The variables a test sets are put back as they were after it.
class EnvironmentTest : public testing::Test {
 protected:
  // Records each variable before the test touches it, with nullopt for one that was unset.
  void SetUp() override {
    for (const char* name : kNames) {
      const char* value = std::getenv(name);
      saved_.emplace_back(name,
                          value == nullptr ? std::nullopt : std::optional<std::string>(value));
    }
  }
  // Runs even after a failed expectation, so the environment is left as it was found; a variable
  // unset at the start is removed again, not set to empty.
  void TearDown() override {
    for (const auto& [name, value] : saved_) {
      if (value) {
        setenv(name, value->c_str(), 1);
      } else {
        unsetenv(name);
      }
    }
  }

 private:
  // Only these four are saved and restored; a test that sets any other variable leaves it changed.
  static constexpr const char* kNames[] = {"XDG_CONFIG_DIRS", "PULSE_PROP", "PULSE_PROP_OVERRIDE",
                                           "ALSOFT_LOGLEVEL"};
  std::vector<std::pair<const char*, std::optional<std::string>>> saved_;
};

// XDG_CONFIG_DIRS is given a value and the other three are cleared, so both kinds of change can be
// seen: a folder appended and variables created.
TEST_F(EnvironmentTest, NamesTheStreamAndAddsTheSettingsOnlyWhileItLives) {
  setenv("XDG_CONFIG_DIRS", "/etc/site", 1);
  unsetenv("PULSE_PROP");
  unsetenv("PULSE_PROP_OVERRIDE");
  unsetenv("ALSOFT_LOGLEVEL");
  {
    // Built inside its own block so its destructor runs before the checks below, which show each
    // variable back as it was, including removal of the ones it created.
    const SoundSystemEnvironment environment;
    EXPECT_EQ(Variable("XDG_CONFIG_DIRS"),
              "/etc/site:" + SoundSystemEnvironment::ProgramConfigFolder());
    EXPECT_EQ(Variable("PULSE_PROP_OVERRIDE"),
              "application.name='Lullbrook Compact' application.icon_name='" +
                  std::string(kInstalledIconName) + "'");
    EXPECT_EQ(Variable("ALSOFT_LOGLEVEL"), "0");
  }
  EXPECT_EQ(Variable("XDG_CONFIG_DIRS"), "/etc/site");
  EXPECT_EQ(Variable("PULSE_PROP_OVERRIDE"), "(unset)");
  EXPECT_EQ(Variable("ALSOFT_LOGLEVEL"), "(unset)");
}

// Either PULSE variable set by the user keeps the override from being added, and a user's
// ALSOFT_LOGLEVEL of 3 is not replaced with 0; each round's object is destroyed before the next
// round clears the variables.
TEST_F(EnvironmentTest, LeavesWhatTheUserSetAlone) {
  for (const char* user_variable : {"PULSE_PROP", "PULSE_PROP_OVERRIDE"}) {
    SCOPED_TRACE(user_variable);
    unsetenv("PULSE_PROP");
    unsetenv("PULSE_PROP_OVERRIDE");
    setenv(user_variable, "application.name=Mine", 1);
    setenv("ALSOFT_LOGLEVEL", "3", 1);
    const SoundSystemEnvironment environment;
    EXPECT_EQ(Variable(user_variable), "application.name=Mine");
    EXPECT_EQ(
        Variable(std::string(user_variable) == "PULSE_PROP" ? "PULSE_PROP_OVERRIDE" : "PULSE_PROP"),
        "(unset)");
    EXPECT_EQ(Variable("ALSOFT_LOGLEVEL"), "3");
  }
}

// Only the ending is checked, since the part before it depends on where the test executable lies.
TEST(ProgramConfigFolderTest, LiesBesideTheExecutablesFolder) {
  const std::string folder = SoundSystemEnvironment::ProgramConfigFolder();
  EXPECT_TRUE(folder.ends_with("/share/lullbrook/openal")) << folder;
}

// The result is handed over once: the second Collect gives nullopt even with the work long
// finished.
TEST(BackgroundWorkTest, HandsOverTheResultOfFinishedWorkOnce) {
  BackgroundWork<int> work([] { return 42; });
  EXPECT_EQ(work.Collect(milliseconds(10000)), 42);
  EXPECT_EQ(work.Collect(milliseconds(0)), std::nullopt);
}

// The lambda holds its own shared_ptr, so the flag outlives the work object; the block's end must
// not wait for the thread, because release is only set after it.
TEST(BackgroundWorkTest, WaitsNoLongerThanTheBoundForWorkThatHangs) {
  auto release = std::make_shared<std::atomic<bool>>(false);
  {
    BackgroundWork<int> work([release] {
      while (!release->load()) std::this_thread::sleep_for(milliseconds(1));
      return 1;
    });
    EXPECT_EQ(work.Collect(milliseconds(0)), std::nullopt);
    EXPECT_EQ(work.Collect(milliseconds(20)), std::nullopt);
  }
  // Given up on, the work still finishes on its own thread.
  release->store(true);
}

}  // namespace
}  // namespace lullbrook
