#include "desktop/config_files.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <variant>
#include <vector>

#include "tests/support/test_folder.h"

namespace lullbrook {
namespace {

namespace fs = std::filesystem;

// Names beyond ASCII, as a user's folders may have them.
const fs::path kFolderName = fs::path(u8"Lullbröök ♪ 日本");
const fs::path kFileName = fs::path(u8"réglages €");

// The path in UTF-8, as the messages say it.
std::string Utf8(const fs::path& path) {
  const std::u8string text = path.u8string();
  return {text.begin(), text.end()};
}

// What went wrong, as said; empty when nothing did.
std::string MessageOf(const std::optional<FileFault>& fault) { return fault ? fault->message : ""; }

std::string BytesOf(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::vector<fs::path> NamesIn(const fs::path& folder) {
  std::vector<fs::path> names;
  for (const fs::directory_entry& entry : fs::directory_iterator(folder))
    names.push_back(entry.path().filename());
  return names;
}

// A folder of its own for each test, gone after it.
class ConfigFilesTest : public testing::Test {
 protected:
  std::string Read(const fs::path& path) {
    const auto read = ReadWholeFile(path, 1 << 16);
    if (const auto* fault = std::get_if<FileFault>(&read)) return "fault: " + fault->message;
    if (std::holds_alternative<NoFile>(read)) return "no file";
    return std::get<std::string>(read);
  }

  const TestFolder test_folder_{"lullbrook-config"};
  const fs::path& folder_ = test_folder_.path();
};

TEST_F(ConfigFilesTest, WritesAFileWholeInFoldersItMakesAndReadsItBack) {
  const fs::path file = folder_ / kFolderName / kFolderName / kFileName;
  EXPECT_EQ(Read(file), "no file");
  // Every byte value, so that nothing is taken for a line end or an end of
  // text on the way.
  std::string contents;
  for (int repeat = 0; repeat < 40; ++repeat) {
    for (int byte = 0; byte < 256; ++byte) contents += static_cast<char>(byte);
  }
  for (const std::string& now : {contents, std::string("alarm.hour=7\n"), std::string()}) {
    ASSERT_EQ(MessageOf(WriteFileAtomically(file, now)), "");
    EXPECT_EQ(Read(file), now);
    EXPECT_EQ(BytesOf(file), now);
    // No temporary file stays beside it.
    EXPECT_EQ(NamesIn(file.parent_path()), std::vector<fs::path>{kFileName});
  }
}

TEST_F(ConfigFilesTest, AWriteThatCannotFinishLeavesTheFileAsItWas) {
  const fs::path file = folder_ / kFileName;
  ASSERT_EQ(MessageOf(WriteFileAtomically(file, "good\n")), "");
  // A folder takes the name the temporary file would have, so the new
  // contents have nowhere to go.
  fs::path temporary = folder_ / ".";
  temporary += kFileName;
  temporary += "." + std::to_string(ThisProcess()) + ".new";
  fs::create_directory(temporary);
  const std::optional<FileFault> fault = WriteFileAtomically(file, "half\n");
  ASSERT_TRUE(fault.has_value());
  EXPECT_EQ(fault->message.rfind("cannot write " + Utf8(file) + ": ", 0), 0u) << fault->message;
  EXPECT_EQ(Read(file), "good\n");
  fs::remove(temporary);
  EXPECT_EQ(NamesIn(folder_), std::vector<fs::path>{kFileName});
}

TEST_F(ConfigFilesTest, SaysWhyWhereTheFolderCannotBeMade) {
  std::ofstream(folder_ / kFolderName) << "in the way";
  const std::optional<FileFault> fault =
      WriteFileAtomically(folder_ / kFolderName / kFileName, "good\n");
  ASSERT_TRUE(fault.has_value());
  EXPECT_EQ(fault->message.rfind("cannot ", 0), 0u) << fault->message;
  EXPECT_EQ(BytesOf(folder_ / kFolderName), "in the way");
}

TEST_F(ConfigFilesTest, RefusesAFileLargerThanAsked) {
  const fs::path file = folder_ / kFileName;
  ASSERT_EQ(MessageOf(WriteFileAtomically(file, std::string(5000, 'x'))), "");
  const auto read = ReadWholeFile(file, 4999);
  ASSERT_TRUE(std::holds_alternative<FileFault>(read));
  EXPECT_EQ(std::get<FileFault>(read).message.rfind("cannot read " + Utf8(file) + ": ", 0), 0u)
      << std::get<FileFault>(read).message;
  EXPECT_EQ(Read(file), std::string(5000, 'x'));
}

TEST_F(ConfigFilesTest, RemovesAFileAndTakesAMissingOneAsRemoved) {
  const fs::path file = folder_ / kFileName;
  ASSERT_EQ(MessageOf(WriteFileAtomically(file, "good\n")), "");
  EXPECT_EQ(MessageOf(RemoveFile(file)), "");
  EXPECT_FALSE(fs::exists(file));
  EXPECT_EQ(MessageOf(RemoveFile(file)), "");
  EXPECT_EQ(MessageOf(RemoveFile(folder_ / kFolderName / kFileName)), "");
}

#ifdef _WIN32
// The user's application data folder, which Windows always has.
TEST(ConfigHomeTest, IsTheUsersApplicationDataFolder) {
  const std::optional<fs::path> home = ConfigHome();
  ASSERT_TRUE(home.has_value());
  EXPECT_TRUE(home->is_absolute()) << Utf8(*home);
  EXPECT_TRUE(fs::is_directory(*home)) << Utf8(*home);
}
#endif

}  // namespace
}  // namespace lullbrook
