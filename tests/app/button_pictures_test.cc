// The PLAY, PLAYING and STOP pictures as the buttons show them, on the face of
// a light and of a dark desktop theme: their words must stay legible.
#include <gtest/gtest.h>

#include <QPushButton>
#include <QStyle>
#include <QStyleFactory>
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "app/numbering.h"
#include "tests/support/qt_bytes.h"
#include "tests/support/shown_picture.h"
#include "ui/qt/picture.h"
#include "ui/qt/widget_access.h"
#include "ui/toolkit.h"

namespace lullbrook {
namespace {

using test_support::QtBytes;

TEST(ContrastRatioTest, FollowsTheAccessibilityFormula) {
  EXPECT_NEAR(ContrastRatio(Qt::black, Qt::white), 21.0, 1e-9);
  EXPECT_NEAR(ContrastRatio(Qt::white, Qt::black), 21.0, 1e-9);
  EXPECT_NEAR(ContrastRatio(QColor(0x80, 0x80, 0x80), QColor(0x80, 0x80, 0x80)), 1.0, 1e-9);
  // Mid grey on white just misses the 4.5:1 that text asks for.
  EXPECT_NEAR(ContrastRatio(QColor(0x77, 0x77, 0x77), Qt::white), 4.48, 0.01);
  EXPECT_NEAR(ContrastRatio(Qt::black, QColor(0x42, 0x42, 0x42)), 2.09, 0.01);
}

double Median(std::vector<double> values) {
  std::nth_element(values.begin(), values.begin() + values.size() / 2, values.end());
  return values[values.size() / 2];
}

struct WordContrast {
  double ink_luminance;
  double around_luminance;
  double Ratio() const {
    return (std::max(ink_luminance, around_luminance) + 0.05) /
           (std::min(ink_luminance, around_luminance) + 0.05);
  }
};

// The word is what the picture draws right of its 23-pixel square. Its ink is
// where the picture is opaque; around it, in the word's bounding box, is
// whatever the button shows where the picture is clear.
WordContrast MeasureWord(const QImage& shown, QPoint at, const QImage& picture) {
  int left = picture.width(), right = -1, top = picture.height(), bottom = -1;
  for (int y = 0; y < picture.height(); ++y) {
    for (int x = 25; x < picture.width(); ++x) {
      if (qAlpha(picture.pixel(x, y)) == 0) continue;
      left = std::min(left, x), right = std::max(right, x);
      top = std::min(top, y), bottom = std::max(bottom, y);
    }
  }
  std::vector<double> ink, around;
  for (int y = top; y <= bottom; ++y) {
    for (int x = left; x <= right; ++x) {
      const int alpha = qAlpha(picture.pixel(x, y));
      const double luminance = RelativeLuminance(QColor(shown.pixel(at + QPoint(x, y))));
      if (alpha == 255) ink.push_back(luminance);
      if (alpha == 0) around.push_back(luminance);
    }
  }
  if (ink.empty() || around.empty()) return {0, 0};
  return {Median(ink), Median(around)};
}

struct Case {
  std::string label;
  PictureId picture;
  PictureName file;
  QRgb face;
};

void PrintTo(const Case& c, std::ostream* out) { *out << c.label; }

class ButtonPictureContrastTest : public testing::TestWithParam<Case> {};

TEST_P(ButtonPictureContrastTest, TheWordReadsAtLeastFourAndAHalfToOne) {
  const Case& c = GetParam();
  // A style that paints the face in the palette's button colour, as the
  // desktop's theme would hand it over; it outlives the button.
  std::unique_ptr<QStyle> fusion(QStyleFactory::create("Fusion"));
  Toolkit toolkit;
  ASSERT_TRUE(toolkit.OpenWindow(kMainWindow, {0, 0, 200, 100}, "Faces", {}));
  LoadPictures(toolkit);
  toolkit.CreateImageButton(ControlId{30}, {0, 0, 100, 36}, c.picture);
  auto* button = qobject_cast<QPushButton*>(ControlWidget(toolkit, ControlId{30}));
  ASSERT_NE(button, nullptr);
  button->setStyle(fusion.get());
  QPalette palette = button->palette();
  palette.setColor(QPalette::Button, QColor(c.face));
  button->setPalette(palette);

  const QImage shown = button->grab().toImage().convertToFormat(QImage::Format_ARGB32);
  const QImage picture = DecodeIcon(QtBytes(PictureFileBytes(c.file)));
  const std::optional<QPoint> at = FindPicture(shown, picture);
  ASSERT_TRUE(at.has_value()) << "the picture is not on the button unscaled";
  const WordContrast contrast = MeasureWord(shown, *at, picture);
  RecordProperty("contrast", std::to_string(contrast.Ratio()));
  EXPECT_LT(contrast.ink_luminance, contrast.around_luminance) << "dark words on a lighter ground";
  EXPECT_GE(contrast.Ratio(), 4.5)
      << "ink " << contrast.ink_luminance << ", around " << contrast.around_luminance;
}

constexpr QRgb kLightFace = qRgb(0xf0, 0xf0, 0xf0);
constexpr QRgb kDarkFace = qRgb(0x30, 0x30, 0x30);

INSTANTIATE_TEST_SUITE_P(
    EveryPictureOnEveryFace, ButtonPictureContrastTest,
    testing::Values(Case{"PlayOnLight", kPlayImage, PictureName::kPlayImage, kLightFace},
                    Case{"PlayOnDark", kPlayImage, PictureName::kPlayImage, kDarkFace},
                    Case{"PlayingOnLight", kPlayingImage, PictureName::kPlayingImage, kLightFace},
                    Case{"PlayingOnDark", kPlayingImage, PictureName::kPlayingImage, kDarkFace},
                    Case{"StopOnLight", kStopImage, PictureName::kStopImage, kLightFace},
                    Case{"StopOnDark", kStopImage, PictureName::kStopImage, kDarkFace}),
    [](const testing::TestParamInfo<Case>& info) { return info.param.label; });

}  // namespace
}  // namespace lullbrook
