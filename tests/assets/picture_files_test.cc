#include "assets/picture_files.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QGuiApplication>
#include <QImage>
#include <QImageReader>
#include <QList>
#include <QSize>
#include <cstdlib>
#include <ostream>
#include <string>
#include <vector>

#include "tests/support/qt_bytes.h"

namespace lullbrook {
namespace {

using test_support::QtBytes;

// Every image stored in one icon file, decoded the way the program decodes
// them: from memory, through Qt's icon reader.
QList<QImage> DecodeIconFile(const QByteArray& bytes) {
  QBuffer buffer;
  buffer.setData(bytes);
  buffer.open(QIODevice::ReadOnly);
  QImageReader reader(&buffer, "ico");
  QList<QImage> images;
  for (int i = 0; i < reader.imageCount(); ++i) {
    if (!reader.jumpToImage(i)) break;
    images.append(reader.read());
  }
  return images;
}

struct StoredPicture {
  std::string label;
  PictureName name;
  qsizetype file_bytes;
  std::vector<QSize> image_sizes;
};

void PrintTo(const StoredPicture& picture, std::ostream* out) { *out << picture.label; }

class PictureFileTest : public testing::TestWithParam<StoredPicture> {};

TEST_P(PictureFileTest, StoredFileHasItsExactLengthAndDecodesToItsSizes) {
  const StoredPicture& picture = GetParam();
  const QByteArray bytes = QtBytes(PictureFileBytes(picture.name));
  ASSERT_EQ(bytes.size(), picture.file_bytes);

  const QList<QImage> images = DecodeIconFile(bytes);
  ASSERT_EQ(images.size(), static_cast<qsizetype>(picture.image_sizes.size()));
  for (qsizetype i = 0; i < images.size(); ++i) {
    EXPECT_FALSE(images[i].isNull()) << "image " << i;
    EXPECT_EQ(images[i].size(), picture.image_sizes[i]) << "image " << i;
  }
}

constexpr qsizetype kStatusFileBytes = 6 + 16 + 40 + 82 * 23 * 4 + 23 * 12;
constexpr qsizetype kAboutFileBytes = 6 + 16 + 40 + 1024 + 212 * 226 + 28 * 226;
constexpr qsizetype kIconFileBytes =
    6 + 3 * (16 + 40) + 16 * 16 * 4 + 16 * 4 + 32 * 32 * 4 + 32 * 4 + 48 * 48 * 4 + 48 * 8;

INSTANTIATE_TEST_SUITE_P(
    EveryPicture, PictureFileTest,
    testing::Values(
        StoredPicture{"About", PictureName::kAboutImage, kAboutFileBytes, {QSize(210, 226)}},
        StoredPicture{"Playing", PictureName::kPlayingImage, kStatusFileBytes, {QSize(82, 23)}},
        StoredPicture{"Stop", PictureName::kStopImage, kStatusFileBytes, {QSize(82, 23)}},
        StoredPicture{"Play", PictureName::kPlayImage, kStatusFileBytes, {QSize(82, 23)}},
        StoredPicture{"ApplicationIcon",
                      PictureName::kApplicationIcon,
                      kIconFileBytes,
                      {QSize(16, 16), QSize(32, 32), QSize(48, 48)}}),
    [](const testing::TestParamInfo<StoredPicture>& info) { return info.param.label; });

struct DoubleSizePicture {
  std::string label;
  PictureName name;
  qsizetype file_bytes;  // 0 for the PNG, whose length depends on its compression
  std::vector<QSize> image_sizes;
  // The icon's small sizes widen the rim to whole pixels, so they differ more
  // from a reduced large drawing than the pictures do.
  double max_difference;
};

void PrintTo(const DoubleSizePicture& picture, std::ostream* out) { *out << picture.label; }

QList<QImage> DecodeAnyImageFile(const QByteArray& bytes) {
  QList<QImage> images = DecodeIconFile(bytes);
  if (images.isEmpty()) images.append(QImage::fromData(bytes));
  return images;
}

// How far apart two pictures of one size are: the mean difference of their
// premultiplied channels, 0 to 255.
double MeanDifference(const QImage& first, const QImage& second) {
  const QImage a = first.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  const QImage b = second.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  double total = 0;
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) {
      const QRgb p = a.pixel(x, y), q = b.pixel(x, y);
      total += std::abs(qRed(p) - qRed(q)) + std::abs(qGreen(p) - qGreen(q)) +
               std::abs(qBlue(p) - qBlue(q)) + std::abs(qAlpha(p) - qAlpha(q));
    }
  }
  return total / (4.0 * a.width() * a.height());
}

// A button picture at 164x46: the icon file's header and one directory entry,
// the bitmap header, 32-bit pixels and the transparency mask's rows.
constexpr int kDoubleButtonFileBytes = 6 + 16 + 40 + 164 * 46 * 4 + 46 * 24;

class DoubleSizePictureTest : public testing::TestWithParam<DoubleSizePicture> {};

TEST_P(DoubleSizePictureTest, IsTheSamePictureAtTwiceEachSize) {
  const DoubleSizePicture& picture = GetParam();
  const QByteArray bytes = QtBytes(DoubleSizePictureFileBytes(picture.name));
  if (picture.file_bytes != 0) {
    EXPECT_EQ(bytes.size(), picture.file_bytes);
  }
  const QList<QImage> large = DecodeAnyImageFile(bytes);
  const QList<QImage> ordinary = DecodeIconFile(QtBytes(PictureFileBytes(picture.name)));
  ASSERT_EQ(large.size(), static_cast<qsizetype>(picture.image_sizes.size()));
  ASSERT_EQ(large.size(), ordinary.size());
  for (qsizetype i = 0; i < large.size(); ++i) {
    ASSERT_EQ(large[i].size(), picture.image_sizes[i]) << "image " << i;
    ASSERT_EQ(large[i].size(), 2 * ordinary[i].size()) << "image " << i;
    // Brought down to the ordinary size, it is nearly the ordinary drawing:
    // the same shapes, colours and words, only finer.
    const QImage reduced =
        large[i].scaled(ordinary[i].size(), Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    EXPECT_LT(MeanDifference(reduced, ordinary[i]), picture.max_difference) << "image " << i;
  }
}

INSTANTIATE_TEST_SUITE_P(
    EveryPicture, DoubleSizePictureTest,
    testing::Values(
        DoubleSizePicture{"About", PictureName::kAboutImage, 0, {QSize(420, 452)}, 4},
        DoubleSizePicture{
            "Playing", PictureName::kPlayingImage, kDoubleButtonFileBytes, {QSize(164, 46)}, 4},
        DoubleSizePicture{
            "Stop", PictureName::kStopImage, kDoubleButtonFileBytes, {QSize(164, 46)}, 4},
        DoubleSizePicture{
            "Play", PictureName::kPlayImage, kDoubleButtonFileBytes, {QSize(164, 46)}, 4},
        DoubleSizePicture{
            "ApplicationIcon",
            PictureName::kApplicationIcon,
            6 + 3 * (16 + 40) + 32 * 32 * 4 + 32 * 4 + 64 * 64 * 4 + 64 * 8 + 96 * 96 * 4 + 96 * 12,
            {QSize(32, 32), QSize(64, 64), QSize(96, 96)},
            20}),
    [](const testing::TestParamInfo<DoubleSizePicture>& info) { return info.param.label; });

QImage DecodeSingle(PictureName name) {
  const QList<QImage> images = DecodeIconFile(QtBytes(PictureFileBytes(name)));
  return images.size() == 1 ? images.front().convertToFormat(QImage::Format_ARGB32) : QImage();
}

TEST(AboutPictureTest, EveryPixelIsOpaqueAndTheCornersAreWhite) {
  const QImage about = DecodeSingle(PictureName::kAboutImage);
  ASSERT_EQ(about.size(), QSize(210, 226));
  int translucent = 0;
  for (int y = 0; y < about.height(); ++y) {
    for (int x = 0; x < about.width(); ++x) translucent += qAlpha(about.pixel(x, y)) != 255;
  }
  EXPECT_EQ(translucent, 0);
  for (const QPoint corner : {QPoint(0, 0), QPoint(209, 0), QPoint(0, 225), QPoint(209, 225)}) {
    EXPECT_EQ(about.pixel(corner), qRgb(255, 255, 255)) << corner.x() << "," << corner.y();
  }
}

// Which colour channel clearly leads among the opaque pixels inside the
// rounded square: the sign's colour tells the three pictures apart.
enum class Channel { kRed, kGreen, kBlue, kNone };

Channel SignColour(const QImage& picture) {
  int counts[3] = {0, 0, 0};
  for (int y = 0; y < 23; ++y) {
    for (int x = 0; x < 23; ++x) {
      const QRgb pixel = picture.pixel(x, y);
      const int r = qRed(pixel), g = qGreen(pixel), b = qBlue(pixel);
      counts[0] += r > g + 80 && r > b + 80;
      counts[1] += g > r + 80 && g > b + 80;
      counts[2] += b > r + 80 && b > g + 40;
    }
  }
  for (int channel = 0; channel < 3; ++channel) {
    if (counts[channel] > 20 && counts[(channel + 1) % 3] == 0 && counts[(channel + 2) % 3] == 0) {
      return static_cast<Channel>(channel);
    }
  }
  return Channel::kNone;
}

// The last column holding an opaque pixel: where the word ends.
int RightmostOpaqueColumn(const QImage& picture) {
  for (int x = picture.width() - 1; x >= 0; --x) {
    for (int y = 0; y < picture.height(); ++y) {
      if (qAlpha(picture.pixel(x, y)) == 255) return x;
    }
  }
  return -1;
}

struct ButtonPicture {
  std::string label;
  PictureName name;
  Channel sign;
  int word_end_min;
  int word_end_max;
};

void PrintTo(const ButtonPicture& picture, std::ostream* out) { *out << picture.label; }

class ButtonPictureTest : public testing::TestWithParam<ButtonPicture> {};

TEST_P(ButtonPictureTest, BlackSquareWithItsSignThenItsWordThenTransparency) {
  const ButtonPicture& expected = GetParam();
  const QImage picture = DecodeSingle(expected.name);
  ASSERT_EQ(picture.size(), QSize(82, 23));
  ASSERT_TRUE(picture.hasAlphaChannel());

  // The rounded square: opaque black along its inner edge, rounded corners
  // see through.
  for (const QPoint edge : {QPoint(11, 1), QPoint(1, 11), QPoint(21, 11), QPoint(11, 21)}) {
    EXPECT_EQ(picture.pixel(edge), qRgba(0, 0, 0, 255)) << edge.x() << "," << edge.y();
  }
  EXPECT_EQ(qAlpha(picture.pixel(0, 0)), 0);
  EXPECT_EQ(SignColour(picture), expected.sign);

  const int word_end = RightmostOpaqueColumn(picture);
  EXPECT_GE(word_end, expected.word_end_min);
  EXPECT_LE(word_end, expected.word_end_max);
  // Everything right of the word is fully transparent.
  for (int x = word_end + 2; x < picture.width(); ++x) {
    for (int y = 0; y < picture.height(); ++y) {
      ASSERT_EQ(qAlpha(picture.pixel(x, y)), 0) << x << "," << y;
    }
  }
  // The word is black ink between the square and its end.
  int black = 0;
  for (int x = 25; x <= word_end; ++x) {
    for (int y = 0; y < picture.height(); ++y) black += picture.pixel(x, y) == qRgba(0, 0, 0, 255);
  }
  EXPECT_GT(black, 40);
}

INSTANTIATE_TEST_SUITE_P(
    EveryButtonPicture, ButtonPictureTest,
    testing::Values(ButtonPicture{"Playing", PictureName::kPlayingImage, Channel::kBlue, 70, 80},
                    ButtonPicture{"Stop", PictureName::kStopImage, Channel::kRed, 50, 65},
                    ButtonPicture{"Play", PictureName::kPlayImage, Channel::kGreen, 50, 65}),
    [](const testing::TestParamInfo<ButtonPicture>& info) { return info.param.label; });

TEST(ApplicationIconTest, EachSizeIsARoundConeWithTransparentCorners) {
  const QList<QImage> images =
      DecodeIconFile(QtBytes(PictureFileBytes(PictureName::kApplicationIcon)));
  ASSERT_EQ(images.size(), 3);
  for (const QImage& decoded : images) {
    const QImage icon = decoded.convertToFormat(QImage::Format_ARGB32);
    const int n = icon.width();
    ASSERT_TRUE(icon.hasAlphaChannel()) << n;
    for (const QPoint corner :
         {QPoint(0, 0), QPoint(n - 1, 0), QPoint(0, n - 1), QPoint(n - 1, n - 1)}) {
      EXPECT_EQ(qAlpha(icon.pixel(corner)), 0) << n;
    }
    // The middle is opaque dark blue; the rim, met first going down the
    // middle column, is a light, nearly colourless silver.
    const QRgb middle = icon.pixel(n / 2, n / 2);
    EXPECT_EQ(qAlpha(middle), 255) << n;
    EXPECT_GT(qBlue(middle), qRed(middle) + 40) << n;
    QRgb brightest_rim = 0;
    for (int y = 0; y < n / 5; ++y) {
      const QRgb pixel = icon.pixel(n / 2, y);
      if (qAlpha(pixel) == 255 && qGray(pixel) > qGray(brightest_rim)) brightest_rim = pixel;
    }
    EXPECT_GT(qGray(brightest_rim), 180) << n;
    EXPECT_LT(qBlue(brightest_rim) - qRed(brightest_rim), 30) << n;
  }
}

}  // namespace
}  // namespace lullbrook

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  // Picture decoding needs the GUI library's image plugins, not a screen.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication application(argc, argv);
  return RUN_ALL_TESTS();
}
