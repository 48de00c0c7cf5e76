#include "ui/qt/icon_images.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QByteArray>
#include <QImageReader>
#include <vector>

#include "assets/picture_files.h"

namespace lullbrook {
namespace {

// Every image of an icon file as Qt's own icon reader reads it, its colours
// premultiplied by their alpha, as Qt keeps them on the way (so that the
// faint pixels of an edge come back from it a step or two off the file's).
std::vector<QImage> ReadByQt(std::span<const uint8_t> icon_file) {
  QByteArray bytes(reinterpret_cast<const char*>(icon_file.data()),
                   static_cast<qsizetype>(icon_file.size()));
  QBuffer buffer(&bytes);
  QImageReader reader(&buffer, "ico");
  std::vector<QImage> images;
  for (int i = 0; i < reader.imageCount() && reader.jumpToImage(i); ++i) {
    images.push_back(reader.read().convertToFormat(QImage::Format_ARGB32_Premultiplied));
  }
  return images;
}

std::vector<std::span<const uint8_t>> ThirtyTwoBitIconFiles() {
  std::vector<std::span<const uint8_t>> files;
  for (PictureName name : {PictureName::kPlayingImage, PictureName::kStopImage,
                           PictureName::kPlayImage, PictureName::kApplicationIcon}) {
    files.push_back(PictureFileBytes(name));
    files.push_back(DoubleSizePictureFileBytes(name));
  }
  return files;
}

TEST(IconImages, ReadsTheProgramsIconsAsQtDoes) {
  for (std::span<const uint8_t> file : ThirtyTwoBitIconFiles()) {
    const std::vector<QImage> expected = ReadByQt(file);
    ASSERT_FALSE(expected.empty());
    const std::vector<QImage> read = ReadIconImages(file);
    ASSERT_EQ(read.size(), expected.size());
    for (size_t i = 0; i < read.size(); ++i) {
      EXPECT_EQ(read[i].format(), QImage::Format_ARGB32);
      EXPECT_EQ(read[i].convertToFormat(QImage::Format_ARGB32_Premultiplied), expected[i]);
    }
  }
}

// Fewer colours are left to Qt's reader.
TEST(IconImages, LeavesAnIconOf256ColoursToQt) {
  EXPECT_TRUE(ReadIconImages(PictureFileBytes(PictureName::kAboutImage)).empty());
}

TEST(IconImages, ReadsNothingFromAnyTruncationOrACorruptedHeader) {
  const std::span<const uint8_t> file = PictureFileBytes(PictureName::kApplicationIcon);
  for (size_t length = 0; length < file.size(); ++length) {
    ASSERT_TRUE(ReadIconImages(file.first(length)).empty()) << length << " bytes";
  }
  // The first image's bitmap header claims ever larger sizes, depths and
  // places for its pixels.
  const size_t bitmap = file[18] | file[19] << 8;
  for (size_t field : {4u, 8u, 14u, 0u}) {
    std::vector<uint8_t> corrupted(file.begin(), file.end());
    corrupted[bitmap + field + 1] = 0x7f;
    EXPECT_TRUE(ReadIconImages(corrupted).empty()) << "field at " << field;
  }
}

}  // namespace
}  // namespace lullbrook
