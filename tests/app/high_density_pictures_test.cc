// On a screen of device-pixel ratio 2 the pictures and the window icon are
// shown from their drawings at twice the size, not blown up from the ordinary
// ones.
#include <gtest/gtest.h>

#include <QApplication>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <string>

#include "app/main_window.h"
#include "app/numbering.h"
#include "tests/support/qt_bytes.h"
#include "tests/support/shown_picture.h"
#include "ui/qt/widget_access.h"
#include "ui/toolkit.h"

namespace lullbrook {
namespace {

using test_support::QtBytes;

// Each test gets a 300 by 300 main window whose device-pixel ratio must be 2.0, as set by main's
// QT_SCALE_FACTOR. The pictures are loaded after the window opens.
class HighDensityTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(toolkit_.OpenWindow(kMainWindow, {0, 0, 300, 300}, "Dense", {}));
    ASSERT_EQ(WindowWidget(toolkit_, kMainWindow)->devicePixelRatioF(), 2.0);
    LoadPictures(toolkit_);
  }

  Toolkit toolkit_;
};

struct ButtonCase {
  std::string label;
  PictureId picture;
  PictureName file;
};

// Makes gtest print a case by its label instead of its raw bytes.
void PrintTo(const ButtonCase& c, std::ostream* out) { *out << c.label; }

class HighDensityButtonTest : public HighDensityTest,
                              public testing::WithParamInterface<ButtonCase> {};

TEST_P(HighDensityButtonTest, TheButtonShowsTheDrawingAtTwiceTheSize) {
  // A 100 by 36 button holds an 82 by 23 icon, so its grab is 200 by 72 device pixels. The
  // double-size drawing is 164 by 46, exactly twice 82 by 23. Finding it unscaled inside the grab
  // shows the button used that drawing rather than enlarging the ordinary one.
  toolkit_.CreateImageButton(ControlId{30}, {0, 0, 100, 36}, GetParam().picture);
  auto* button = qobject_cast<QPushButton*>(ControlWidget(toolkit_, ControlId{30}));
  ASSERT_NE(button, nullptr);
  EXPECT_EQ(button->iconSize(), QSize(82, 23));
  const QImage shown = button->grab().toImage();
  ASSERT_EQ(shown.size(), QSize(200, 72));
  const QImage double_size = DecodeIcon(QtBytes(DoubleSizePictureFileBytes(GetParam().file)));
  ASSERT_EQ(double_size.size(), QSize(164, 46));
  EXPECT_TRUE(FindPicture(shown, double_size).has_value());
}

// Creates one test per button picture, each named by its label.
INSTANTIATE_TEST_SUITE_P(
    EveryButtonPicture, HighDensityButtonTest,
    testing::Values(ButtonCase{"Play", kPlayImage, PictureName::kPlayImage},
                    ButtonCase{"Playing", kPlayingImage, PictureName::kPlayingImage},
                    ButtonCase{"Stop", kStopImage, PictureName::kStopImage}),
    [](const testing::TestParamInfo<ButtonCase>& info) { return info.param.label; });

TEST_F(HighDensityTest, TheAboutViewKeepsItsSizeAndShowsTheDrawingAtTwiceTheSize) {
  // The view is asked for a height of 300 but ends up 226 tall, half the drawing's 452. Its grab
  // at ratio 2 must equal the 420 by 452 drawing pixel for pixel. Both images are converted to
  // ARGB32 first so a difference in format cannot cause a mismatch.
  toolkit_.CreateImageView(kAboutPicture, {0, 0, 210, 300}, kAboutImage);
  QWidget* view = ControlWidget(toolkit_, kAboutPicture);
  ASSERT_NE(view, nullptr);
  EXPECT_EQ(view->size(), QSize(210, 226));
  const QImage shown = view->grab().toImage().convertToFormat(QImage::Format_ARGB32);
  const QImage double_size =
      QImage::fromData(QtBytes(DoubleSizePictureFileBytes(PictureName::kAboutImage)))
          .convertToFormat(QImage::Format_ARGB32);
  ASSERT_EQ(double_size.size(), QSize(420, 452));
  EXPECT_EQ(shown, double_size);
}

TEST_F(HighDensityTest, TheWindowIconIsDrawnAtTwiceEachSize) {
  const QIcon icon = QApplication::windowIcon();
  for (const int size : {16, 32, 48}) {
    const QImage shown = icon.pixmap(QSize(size, size), 2.0).toImage();
    EXPECT_EQ(shown.size(), QSize(2 * size, 2 * size)) << size;
  }
  // The largest: the 96-pixel drawing itself, not the 48 blown up.
  QImage largest;
  QBuffer buffer;
  buffer.setData(QtBytes(DoubleSizePictureFileBytes(PictureName::kApplicationIcon)));
  buffer.open(QIODevice::ReadOnly);
  // The third image in the icon file is the one checked to be 96 by 96. It must match the 48-pixel
  // icon drawn at ratio 2.
  QImageReader reader(&buffer, "ico");
  ASSERT_TRUE(reader.jumpToImage(2));
  largest = reader.read().convertToFormat(QImage::Format_ARGB32);
  ASSERT_EQ(largest.size(), QSize(96, 96));
  EXPECT_EQ(icon.pixmap(QSize(48, 48), 2.0).toImage().convertToFormat(QImage::Format_ARGB32),
            largest);
}

}  // namespace
}  // namespace lullbrook

int main(int argc, char** argv) {
  // Offscreen is used only when no platform was chosen. These variables are set before the
  // QApplication is built, since Qt reads them when it starts.
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
  // Every screen of this test has twice as many device pixels per pixel,
  // whatever factors the machine's environment asks for.
  qunsetenv("QT_SCREEN_SCALE_FACTORS");
  qputenv("QT_SCALE_FACTOR", "2");
  QApplication application(argc, argv);
  testing::InitGoogleTest(&argc, argv);
  return RUN_ALL_TESTS();
}
