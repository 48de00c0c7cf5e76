#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "assets/picture_files.h"

namespace lullbrook {
namespace {

std::string CommittedFile(const std::string& name) {
  std::ifstream file(std::string(LULLBROOK_ASSETS_DIR) + "/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::string Stored(std::span<const uint8_t> bytes) { return {bytes.begin(), bytes.end()}; }

// The executable holds every picture as the drawing script wrote it, at both
// sizes. It links only the static library: the test fails if the resources
// do not come along into it.
TEST(PictureFilesTest, TheExecutableHoldsEveryCommittedFileWhole) {
  const struct {
    PictureName name;
    const char* file;
    const char* double_size_file;
  } pictures[] = {
      {PictureName::kAboutImage, "about.ico", "about@2x.png"},
      {PictureName::kPlayingImage, "playing.ico", "playing@2x.ico"},
      {PictureName::kStopImage, "stop.ico", "stop@2x.ico"},
      {PictureName::kPlayImage, "play.ico", "play@2x.ico"},
      {PictureName::kApplicationIcon, "lullbrook.ico", "lullbrook@2x.ico"},
  };
  for (const auto& picture : pictures) {
    SCOPED_TRACE(picture.file);
    const std::string file = CommittedFile(picture.file);
    const std::string double_size_file = CommittedFile(picture.double_size_file);
    ASSERT_FALSE(file.empty());
    ASSERT_FALSE(double_size_file.empty());
    EXPECT_TRUE(Stored(PictureFileBytes(picture.name)) == file);
    EXPECT_TRUE(Stored(DoubleSizePictureFileBytes(picture.name)) == double_size_file);
  }
}

}  // namespace
}  // namespace lullbrook
