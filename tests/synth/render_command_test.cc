/*
 * Runs RunRenderCommand in-process. Render hands it the arguments and two temporary streams, reads
 * both streams back with ReadAll, closes them, and packs the exit code and both texts into a
 * RenderResult. The fixture gives each test a scratch folder named after the process id and
 * deletes the folder afterwards. The tests check several behaviours: -o writes the same bytes
 * SynthesizeSound produces and leaves no other file, a second render replaces a file whole, the
 * beep goes to the output stream, --list prints eight lines, bad command lines fail with a code
 * and a message but no output, and a terminal is refused as output.
 */
#include "tools/render_command.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "synth/sound_recipe.h"

namespace lullbrook {
namespace {

namespace fs = std::filesystem;

struct RenderResult {
  int exit_code;
  std::string output;
  std::string error;
};

// The stream was just written and sits at its end, so it is rewound first; without the rewind
// fgetc would hit EOF at once and return an empty string.
std::string ReadAll(std::FILE* stream) {
  std::rewind(stream);
  std::string text;
  for (int c; (c = std::fgetc(stream)) != EOF;) text.push_back(static_cast<char>(c));
  return text;
}

// Both streams are read back before fclose because a tmpfile is deleted when it is closed; the
// exit code is kept whatever it is, so callers can check failure codes too.
RenderResult Render(std::vector<std::string_view> arguments) {
  std::FILE* output = std::tmpfile();
  std::FILE* error = std::tmpfile();
  const int code = RunRenderCommand(arguments, output, error);
  RenderResult result{code, ReadAll(output), ReadAll(error)};
  std::fclose(output);
  std::fclose(error);
  return result;
}

class RenderCommandTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The process id keeps test processes running at the same time from sharing a folder; TearDown
    // removes the folder and all it holds.
    folder_ = fs::temp_directory_path() / ("render-test-" + std::to_string(getpid()));
    fs::create_directories(folder_);
  }
  void TearDown() override { fs::remove_all(folder_); }
  fs::path folder_;
};

TEST_F(RenderCommandTest, WritesTheSameImageTheProgramGenerates) {
  const std::string path = (folder_ / "tone.wav").string();
  ASSERT_EQ(Render({"-o", path, "Generate 440Hz Sine Wave"}).exit_code, 0);
  std::ifstream file(path, std::ios::binary);
  const std::vector<uint8_t> written(std::istreambuf_iterator<char>(file), {});
  NoiseSource noise;
  const auto expected = SynthesizeSound({Generator::kSineTone, 440}, noise);
  EXPECT_TRUE(std::ranges::equal(written, expected->Image()));
  // Exactly one entry may remain in the folder, so any temporary file the command left beside
  // tone.wav fails the test.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 1);
}

TEST_F(RenderCommandTest, ReplacesAnExistingFileWhole) {
  const std::string path = (folder_ / "sound.wav").string();
  ASSERT_EQ(Render({"-o", path, "Generate Brownish/White Noise"}).exit_code, 0);
  ASSERT_EQ(Render({"-o", path, "Alarm Beep"}).exit_code, 0);
  // The size must be exactly the beep's image, whatever the first render's length was: 44 header
  // bytes plus 16600 samples of 2 bytes each, which is 33244.
  EXPECT_EQ(fs::file_size(path), 44u + 33200u);
  EXPECT_EQ(std::distance(fs::directory_iterator(folder_), fs::directory_iterator()), 1);
}

TEST_F(RenderCommandTest, AlarmBeepGoesToStandardOutput) {
  const RenderResult result = Render({"Alarm Beep"});
  EXPECT_EQ(result.exit_code, 0);
  EXPECT_EQ(result.output.size(), 44u + 33200u);
}

TEST_F(RenderCommandTest, ListNamesTheSevenEntriesAndTheBeep) {
  const RenderResult result = Render({"--list"});
  EXPECT_EQ(result.exit_code, 0);
  // Eight newline characters mean eight names, one per line.
  EXPECT_EQ(std::count(result.output.begin(), result.output.end(), '\n'), 8);
  EXPECT_NE(result.output.find("Generate Brown Noise (Bassy)\n"), std::string::npos);
  EXPECT_NE(result.output.find("Alarm Beep\n"), std::string::npos);
}

TEST_F(RenderCommandTest, BadInputIsRefusedWithAMessage) {
  const std::string unwritable = (folder_ / "missing" / "x.wav").string();
  const struct {
    std::vector<std::string_view> arguments;
    int exit_code;
    std::string_view message;
  } cases[] = {
      {{"generate brown noise"}, 2, "Generate 46Hz Sine Wave"},  // the valid names are listed
      {{}, 2, "which sound?"},
      {{"-o"}, 2, "-o needs a file name"},
      {{"Alarm Beep", "Generate Brown Noise"}, 2, "one entry at a time"},
      {{"-o", unwritable, "Alarm Beep"}, 1, "cannot write"},
  };
  // Every bad command line must give the listed exit code, mention its message on the error stream
  // and write nothing to the output stream.
  for (const auto& c : cases) {
    const RenderResult result = Render(c.arguments);
    EXPECT_EQ(result.exit_code, c.exit_code) << c.message;
    EXPECT_NE(result.error.find(c.message), std::string::npos) << result.error;
    EXPECT_TRUE(result.output.empty());
  }
  // The unwritable case points into a folder that does not exist, and the command must not create
  // that folder while failing.
  EXPECT_FALSE(fs::exists(folder_ / "missing"));
}

TEST_F(RenderCommandTest, RefusesToWriteToATerminal) {
  // A pseudo-terminal pair is opened. grantpt and unlockpt must succeed before the follower named
  // by ptsname can be opened for writing.
  const int controller = posix_openpt(O_RDWR | O_NOCTTY);
  ASSERT_GE(controller, 0);
  ASSERT_EQ(grantpt(controller), 0);
  ASSERT_EQ(unlockpt(controller), 0);
  std::FILE* terminal = std::fopen(ptsname(controller), "w");
  ASSERT_NE(terminal, nullptr);
  std::FILE* error = std::tmpfile();
  const std::vector<std::string_view> arguments{"Alarm Beep"};
  // The follower terminal is passed as the output stream; exit code 2 and an error that mentions a
  // terminal are expected. The controller is closed last, after the follower.
  EXPECT_EQ(RunRenderCommand(arguments, terminal, error), 2);
  EXPECT_NE(ReadAll(error).find("terminal"), std::string::npos);
  std::fclose(error);
  std::fclose(terminal);
  close(controller);
}

}  // namespace
}  // namespace lullbrook
