#include "app/kept_settings.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#ifdef _WIN32
#include "desktop/windows_text.h"
#include "tests/support/stand_in_user_key.h"
#endif
#include "tests/support/test_folder.h"

namespace lullbrook {
namespace {

namespace fs = std::filesystem;

// rows is indexed from 0 while the text keys count from 1, so rows[1] becomes the row2.* lines
// that the cases below edit.
KeptSettings SomeSettings() {
  KeptSettings settings = FirstStartSettings();
  settings.alarm = {.hour = 7, .minute = 5, .set = true, .due = 1790000000};
  settings.rows[1] = {.sound = "Generate 440Hz Sine Wave", .rate = 1000, .volume = 40};
  return settings;
}

// Only the first match is replaced. A missing line adds a marker instead of returning the good
// text unchanged, so a case whose line was not found is not quietly testing valid text.
std::string Replaced(std::string text, const std::string& line, const std::string& by) {
  const size_t at = text.find(line);
  if (at == std::string::npos) return text + "(no line " + line + ")";
  return text.replace(at, line.size(), by);
}

std::string BytesOf(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

TEST(KeptSettingsTextTest, ReadsBackWhatItWrites) {
  for (const KeptSettings& settings : {FirstStartSettings(), SomeSettings()}) {
    const std::string text = TextOfSettings(settings);
    SCOPED_TRACE(text);
    EXPECT_EQ(SettingsOfText(text), settings);
  }
}

// The binary literal is split so the hex escape ends after two digits, and its explicit length of
// 7 keeps the embedded zero byte. "a key missing" and "a key twice" both rely on the good text
// holding row5.volume=100.
TEST(KeptSettingsTextTest, TakesNoTextThatIsNotWholeAndInRange) {
  const std::string good = TextOfSettings(SomeSettings());
  const struct {
    const char* name;
    std::string text;
  } cases[] = {
      {"empty", ""},
      {"binary", std::string("\x7f"
                             "ELF\0\x01\x02",
                             7)},
      {"cut short", good.substr(0, good.size() / 2)},
      {"no last line end", good.substr(0, good.size() - 1)},
      {"another heading", Replaced(good, "version 1", "version 2")},
      {"hour 24", Replaced(good, "alarm.hour=7\n", "alarm.hour=24\n")},
      {"minute -1", Replaced(good, "alarm.minute=5\n", "alarm.minute=-1\n")},
      {"set 2", Replaced(good, "alarm.set=1\n", "alarm.set=2\n")},
      {"due not a number", Replaced(good, "alarm.due=1790000000\n", "alarm.due=soon\n")},
      {"a number with a tail", Replaced(good, "alarm.hour=7\n", "alarm.hour=7am\n")},
      {"a sound not in the catalogue",
       Replaced(good, "row2.sound=Generate 440Hz Sine Wave\n", "row2.sound=Rain\n")},
      {"rate 0", Replaced(good, "row2.rate=1000\n", "row2.rate=0\n")},
      {"volume 101", Replaced(good, "row2.volume=40\n", "row2.volume=101\n")},
      {"a key missing", Replaced(good, "row5.volume=100\n", "")},
      {"a key twice", good + "row5.volume=100\n"},
      {"an unknown key", good + "row6.volume=100\n"},
      {"a line without =", good + "alarm\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(SettingsOfText(c.text), std::nullopt) << c.text;
  }
}

// A folder of its own for each test, gone after it.
class SettingsKeeperTest : public testing::Test {
 protected:
  // Points the autostart location at the test folder before any keeper runs. TearDown puts back
  // the saved value, or unsets the variable if there was none.
  void SetUp() override {
#ifdef _WIN32
    // The Run key's value goes into a key of the test's own.
    ASSERT_TRUE(user_key_.standing_in());
#else
    // The autostart entry goes beside the file, never into the user's own.
    saved_config_home_ = std::getenv("XDG_CONFIG_HOME");
    setenv("XDG_CONFIG_HOME", folder_.c_str(), 1);
#endif
  }
  void TearDown() override {
#ifndef _WIN32
    if (saved_config_home_ != nullptr) {
      setenv("XDG_CONFIG_HOME", saved_config_home_, 1);
    } else {
      unsetenv("XDG_CONFIG_HOME");
    }
#endif
  }

  // With XDG_CONFIG_HOME set to folder_, the settings file and the autostart folder both sit
  // inside folder_.
  fs::path File() const { return folder_ / "lullbrook" / "settings"; }

  // What starts the program at login, as the autostart entry says it;
  // nothing while there is none.
  std::optional<std::string> AutostartEntry() const {
#ifdef _WIN32
    const std::wstring value = UserRunValue(L"Lullbrook");
    // A missing Run value comes back as the text "error" followed by the code. Only
    // ERROR_FILE_NOT_FOUND counts as no entry, and any other text is returned as is.
    if (value == L"error " + std::to_wstring(ERROR_FILE_NOT_FOUND)) return std::nullopt;
    return Narrow(value);
#else
    const fs::path entry = folder_ / "autostart" / "org.lullbrook.Lullbrook.desktop";
    if (!fs::exists(entry)) return std::nullopt;
    return BytesOf(entry);
#endif
  }

  const TestFolder test_folder_{"lullbrook-kept"};
  // This reference is bound to test_folder_'s path, so it must be declared after test_folder_ to
  // be initialised after it.
  const fs::path& folder_ = test_folder_.path();
#ifdef _WIN32
  StandInUserKey user_key_;
#else
  const char* saved_config_home_ = nullptr;
#endif
};

TEST_F(SettingsKeeperTest, KeepsTheSettingsAcrossARestart) {
  SettingsKeeper(File()).Keep(SomeSettings());
  EXPECT_EQ(SettingsKeeper(File()).Loaded(), SomeSettings());
}

TEST_F(SettingsKeeperTest, StartsAsAtFirstFromAMissingFileAndWritesNothingUntilAChange) {
  SettingsKeeper keeper(File());
  EXPECT_EQ(keeper.Loaded(), FirstStartSettings());
  keeper.Keep(FirstStartSettings());
  EXPECT_FALSE(fs::exists(File()));
}

// The hour 77 makes the text invalid, so loading falls back to first-start settings. Keeping those
// same settings is not a change and leaves the corrupt bytes alone. Setting row 1's volume to 50
// is a change and rewrites the file.
TEST_F(SettingsKeeperTest, LeavesACorruptFileAsItIsUntilASettingChanges) {
  fs::create_directories(File().parent_path());
  const std::string corrupt =
      Replaced(TextOfSettings(SomeSettings()), "alarm.hour=7", "alarm.hour=77");
  std::ofstream(File(), std::ios::binary) << corrupt;
  SettingsKeeper keeper(File());
  EXPECT_EQ(keeper.Loaded(), FirstStartSettings());
  keeper.Keep(FirstStartSettings());
  EXPECT_EQ(BytesOf(File()), corrupt);
  KeptSettings changed = FirstStartSettings();
  changed.rows[0].volume = 50;
  keeper.Keep(changed);
  EXPECT_EQ(SettingsOfText(BytesOf(File())), changed);
}

// Creating folder_/lullbrook as a directory fails because a file already has that name. Keep must
// go on quietly, leave that file's bytes as they were, and let a later keeper load first-start
// settings.
TEST_F(SettingsKeeperTest, GoesOnWithoutTheFileWhereItsFolderCannotBeMade) {
  // A file where the folder should be: no one, root included, can write in it.
  std::ofstream(folder_ / "lullbrook") << "in the way";
  SettingsKeeper keeper(File());
  keeper.Keep(SomeSettings());
  keeper.Keep(FirstStartSettings());
  EXPECT_EQ(BytesOf(folder_ / "lullbrook"), "in the way");
  EXPECT_EQ(SettingsKeeper(File()).Loaded(), FirstStartSettings());
}

TEST_F(SettingsKeeperTest, PutsTheAutostartEntryWhileTheAlarmIsSetAndRemovesItAfter) {
  SettingsKeeper keeper(File());
  keeper.Keep(SomeSettings());
  const std::optional<std::string> entry = AutostartEntry();
  ASSERT_TRUE(entry.has_value());
#ifdef _WIN32
  EXPECT_EQ(*entry, "\"" + Narrow(ThisProgram()) + "\" --background");
#else
  // On Linux the check only needs a line ending in --background somewhere in the desktop entry.
  EXPECT_NE(entry->find(" --background\n"), std::string::npos) << *entry;
#endif
  KeptSettings off = SomeSettings();
  off.alarm.set = false;
  keeper.Keep(off);
  EXPECT_EQ(AutostartEntry(), std::nullopt);
}

// Volume 90 is written at once. Volume 80 within the same second is held back, so the file still
// reads 90. Setting the alarm writes at once and carries the 80 with it. KeepAtOnce then writes 70
// despite the one-second limit.
TEST_F(SettingsKeeperTest, WritesTheAlarmAtOnceAndASlidersDragOnceASecondAtMost) {
  SettingsKeeper keeper(File());
  KeptSettings now = FirstStartSettings();
  now.rows[0].volume = 90;
  keeper.Keep(now);
  now.rows[0].volume = 80;  // the drag goes on within the second
  keeper.Keep(now);
  EXPECT_EQ(SettingsOfText(BytesOf(File()))->rows[0].volume, 90);
  now.alarm.set = true;
  keeper.Keep(now);
  EXPECT_EQ(SettingsOfText(BytesOf(File())), now);
  now.rows[0].volume = 70;
  keeper.KeepAtOnce(now);  // the end
  EXPECT_EQ(SettingsOfText(BytesOf(File())), now);
}

// After two writes the folder holds exactly one entry, the settings file itself.
TEST_F(SettingsKeeperTest, LeavesNoTemporaryFileBehind) {
  SettingsKeeper keeper(File());
  keeper.Keep(SomeSettings());
  keeper.Keep(FirstStartSettings());
  int files = 0;
  for (const auto& entry : fs::directory_iterator(File().parent_path())) {
    ++files;
    EXPECT_EQ(entry.path(), File());
  }
  EXPECT_EQ(files, 1);
}

}  // namespace
}  // namespace lullbrook
