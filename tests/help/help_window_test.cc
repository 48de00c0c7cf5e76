/*
 * Exercises HelpWindow through a real Toolkit, driving it only by HelpToggle and then inspecting
 * the Qt widgets the toolkit looks up by handle. Each fixture loads a generated icon and a small
 * font, then builds a HelpWindow whose address callback records into a vector. Every opening goes
 * through OpenAndShow, which waits until the window is active so that focus, geometry and pixel
 * checks see a settled window. ExpectOpenAtTheTop is the shared check that a fresh opening shows
 * the header first and unscrolled.
 */
#include "help/help_window.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QFontInfo>
#include <QImage>
#include <QImageWriter>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>
#include <QWidget>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "assets/picture_files.h"
#include "help/help_text.h"
#include "tests/help/help_handles.h"
#include "tests/support/monospace_face.h"
#include "tests/support/qt_bytes.h"
#include "ui/qt/widget_access.h"
#include "ui/toolkit.h"

namespace lullbrook {
namespace {

using test_support::QtBytes;

using test_support::kAboutImage;
using test_support::kAboutPicture;
using test_support::kHelpEditor;
using test_support::kHelpWindow;
using test_support::kHelpWindowHandles;
using test_support::kSmallFont;

// Written into the icon's top-left pixel, so the pixel tests can find the picture's origin at
// (591, 1).
const QColor kPictureCorner(200, 30, 40);

// A 210 x 226 icon whose top-left pixel is a colour the window never paints,
// so the picture's place can be told from the background.
std::vector<uint8_t> AboutIconForTests() {
  QImage image(210, 226, QImage::Format_RGB32);
  image.fill(Qt::white);
  image.setPixelColor(0, 0, kPictureCorner);
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  // Encodes the image as ICO in memory, the form LoadPicture is given here. Its 210 x 226 size is
  // the one the picture control's geometry is checked against.
  QImageWriter(&buffer, "ico").write(image);
  const QByteArray& bytes = buffer.data();
  // Copies the bytes out because buffer, which owns them, is destroyed on return.
  return {bytes.begin(), bytes.end()};
}

// The text as the view holds it: both line-break kinds are one break each.
std::string AsViewText(std::string text) {
  std::string view_text;
  for (char c : text) {
    // For example, "a\r\nb" becomes "a\nb".
    if (c != '\r') view_text += c;
  }
  return view_text;
}

class HelpWindowTest : public testing::Test {
 protected:
  void SetUp() override {
    // The test stops here if the picture cannot load, because the geometry and pixel tests depend
    // on it. The font's load result is left unchecked; its effect is tested on its own.
    ASSERT_TRUE(toolkit_.LoadPicture(kAboutImage, AboutIconForTests()));
    toolkit_.LoadFont(kSmallFont, "Lucida Console", 9, false);
  }

  // Each call looks the widget up by handle, so after a close these return nullptr rather than a
  // pointer kept from an earlier opening.
  QWidget* Window() const { return WindowWidget(toolkit_, kHelpWindow); }
  QPlainTextEdit* Editor() const {
    return qobject_cast<QPlainTextEdit*>(ControlWidget(toolkit_, kHelpEditor));
  }
  QWidget* Picture() const { return ControlWidget(toolkit_, kAboutPicture); }
  std::string Shown() const { return toolkit_.ControlText(kHelpEditor); }

  // Opens the window and waits until it is on the screen and active.
  void OpenAndShow() {
    // The same call opens a closed window and closes an open one.
    help_.HelpToggle();
    ASSERT_NE(Window(), nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowActive(Window()));
  }

  void ExpectOpenAtTheTop() {
    ASSERT_NE(Editor(), nullptr);
    // The header and the help text are joined by one LF, with the text's CRs removed.
    EXPECT_EQ(Shown(), HelpHeaderLine() + "\n" + AsViewText(ShownHelpText()));
    EXPECT_EQ(Editor()->verticalScrollBar()->value(), 0);
    // Besides the scroll value, the block under a point just inside the top-left corner must be
    // block 0.
    EXPECT_EQ(Editor()->cursorForPosition(QPoint(5, 5)).blockNumber(), 0)
        << "the header line is the first line in view";
  }

  Toolkit toolkit_;
  std::vector<std::string> opened_addresses_;
  // Declared after toolkit_ and opened_addresses_, so both exist when help_ is built. The callback
  // records each address instead of opening it.
  HelpWindow help_{toolkit_, kHelpWindowHandles,
                   [this](std::string_view address) { opened_addresses_.emplace_back(address); }};
};

TEST_F(HelpWindowTest, OpensAsAFixedTopLevelWindowBesideItsPicture) {
  OpenAndShow();
  QWidget* window = Window();
  EXPECT_EQ(window->windowTitle(), "Help");
  EXPECT_EQ(window->size(), QSize(800, 400));
  // Equal minimum and maximum sizes are how Qt shows a fixed size.
  EXPECT_EQ(window->minimumSize(), window->maximumSize()) << "fixed size";
  EXPECT_EQ(window->parentWidget(), nullptr);
  EXPECT_EQ(window->windowModality(), Qt::NonModal);
  EXPECT_FALSE(window->windowFlags() &
               (Qt::WindowMinimizeButtonHint | Qt::WindowMaximizeButtonHint));
  // The editor covers x 0..589, leaving column 590 bare before the picture.
  EXPECT_EQ(Editor()->geometry(), QRect(0, 0, 590, 400));
  EXPECT_TRUE(Editor()->isReadOnly());
  EXPECT_EQ(Editor()->lineWrapMode(), QPlainTextEdit::WidgetWidth);
  EXPECT_TRUE(Editor()->hasFocus());
  // The picture is placed at (591, 1) at the icon's own size.
  EXPECT_EQ(Picture()->geometry(), QRect(591, 1, 210, 226));
}

TEST_F(HelpWindowTest, ShowsHeaderThenTextWithTheProductNamed) {
  OpenAndShow();
  ExpectOpenAtTheTop();
  const QStringList lines = QString::fromStdString(Shown()).split('\n');
  // Splitting on LF gives 1 + 34 + 1 = 36 pieces.
  ASSERT_EQ(lines.size(), 36) << "header, 34 text lines, and the empty line after the last break";
  EXPECT_EQ(lines[0].toStdString(), HelpHeaderLine());
  EXPECT_TRUE(lines[1].startsWith("Select a sound from the drop down boxes"));
  EXPECT_EQ(lines[22], "Lullbrook License Agreement");
  // The placeholder must be replaced everywhere, and no CR may reach the view.
  EXPECT_EQ(Shown().find(kProductNamePlaceholder), std::string::npos);
  EXPECT_EQ(Shown().find('\r'), std::string::npos);
}

TEST_F(HelpWindowTest, UsesTheSmallFontOnlyWhenItIsLoaded) {
  OpenAndShow();
  EXPECT_EQ(Editor()->font().pointSize(), 9);
  EXPECT_EQ(Editor()->font().family(), "Lucida Console");
  EXPECT_TRUE(ShowsMonospace(Editor()->font()))
      << QFontInfo(Editor()->font()).family().toStdString();
  // Closes the fixture's window before a second HelpWindow opens the same handles in its own
  // toolkit.
  help_.HelpToggle();

  Toolkit bare_toolkit;  // no fonts loaded
  ASSERT_TRUE(bare_toolkit.LoadPicture(kAboutImage, AboutIconForTests()));
  HelpWindow bare_help(bare_toolkit, kHelpWindowHandles, [](std::string_view) {});
  bare_help.HelpToggle();
  auto* editor = ControlWidget(bare_toolkit, kHelpEditor);
  ASSERT_NE(editor, nullptr);
  // With kSmallFont never loaded, the editor keeps Qt's default font for its class.
  EXPECT_EQ(editor->font(), QApplication::font(editor));
}

TEST_F(HelpWindowTest, HelpButtonThreeTimesOpensClosesAndOpensAtTheTop) {
  OpenAndShow();
  // Scrolling to the bottom makes a reopening that kept the old view fail ExpectOpenAtTheTop.
  Editor()->verticalScrollBar()->setValue(Editor()->verticalScrollBar()->maximum());
  ASSERT_GT(Editor()->verticalScrollBar()->value(), 0) << "the text is longer than the view";

  help_.HelpToggle();
  EXPECT_FALSE(toolkit_.IsWindowOpen(kHelpWindow));
  // After a close, lookups for the window and its controls all come back nullptr.
  EXPECT_EQ(Window(), nullptr);
  EXPECT_EQ(Editor(), nullptr);
  EXPECT_EQ(Picture(), nullptr);

  OpenAndShow();
  EXPECT_TRUE(toolkit_.IsWindowOpen(kHelpWindow));
  ExpectOpenAtTheTop();
}

TEST_F(HelpWindowTest, CloseBoxAsksTheLoopAndTheToggleClosesThenReopens) {
  OpenAndShow();
  Window()->close();
  // close() only raises a request, which the toolkit queues as an event.
  EXPECT_TRUE(toolkit_.IsWindowOpen(kHelpWindow)) << "a close request alone closes nothing";
  const std::optional<ToolkitEvent> event = toolkit_.TakeEventIfAny();
  ASSERT_TRUE(event.has_value());
  EXPECT_EQ(*event, (ToolkitEvent{EventKind::kCloseRequest, kHelpWindow, -1}));

  help_.HelpToggle();  // what the event loop does with that request
  EXPECT_FALSE(toolkit_.IsWindowOpen(kHelpWindow));
  OpenAndShow();
  ExpectOpenAtTheTop();
}

TEST_F(HelpWindowTest, TypingIntoTheViewChangesNothing) {
  OpenAndShow();
  const std::string before = Shown();
  // Puts text on the clipboard so that the paste case would change the view if the editor took
  // pastes.
  QApplication::clipboard()->setText("pasted");
  const struct {
    const char* name;
    std::function<void(QWidget*)> type;
  } inputs[] = {
      {"letters", [](QWidget* w) { QTest::keyClicks(w, "typed"); }},
      {"Return", [](QWidget* w) { QTest::keyClick(w, Qt::Key_Return); }},
      {"Backspace", [](QWidget* w) { QTest::keyClick(w, Qt::Key_Backspace); }},
      {"Delete after select all",
       [](QWidget* w) {
         QTest::keyClick(w, Qt::Key_A, Qt::ControlModifier);
         QTest::keyClick(w, Qt::Key_Delete);
       }},
      {"cut", [](QWidget* w) { QTest::keyClick(w, Qt::Key_X, Qt::ControlModifier); }},
      {"paste", [](QWidget* w) { QTest::keyClick(w, Qt::Key_V, Qt::ControlModifier); }},
  };
  // The inputs run in order on the same editor. Each must leave the text as it was, so a failure
  // names the first input that changed it.
  for (const auto& input : inputs) {
    input.type(Editor());
    EXPECT_EQ(Shown(), before) << input.name;
  }
}

TEST_F(HelpWindowTest, EachClickOnThePictureOpensTheAddressOnceHoweverOftenReopened) {
  // After opening n the count must be exactly 2n. Each click adds one address, whether near the
  // centre or at the corner, however many times the window was reopened.
  for (int opening = 1; opening <= 3; ++opening) {
    OpenAndShow();
    QTest::mouseClick(Picture(), Qt::LeftButton, {}, QPoint(100, 100));
    QTest::mouseClick(Picture(), Qt::LeftButton, {}, QPoint(1, 1));
    EXPECT_EQ(opened_addresses_.size(), 2u * opening) << "opening " << opening;
    help_.HelpToggle();
  }
  for (const std::string& address : opened_addresses_) EXPECT_EQ(address, kMakerAddress);
}

TEST_F(HelpWindowTest, ClicksElsewhereOpenNothing) {
  OpenAndShow();
  // (700, 300) lies below the picture's bottom edge, and (700, 0) is in the row above its top at y
  // 1.
  QTest::mouseClick(Window(), Qt::LeftButton, {}, QPoint(700, 300));  // background below picture
  QTest::mouseClick(Window(), Qt::LeftButton, {}, QPoint(700, 0));    // row above it
  // A right click on the picture and a left click in the text view must open nothing either.
  QTest::mouseClick(Picture(), Qt::RightButton, {}, QPoint(100, 100));
  QTest::mouseClick(Editor()->viewport(), Qt::LeftButton, {}, QPoint(100, 100));
  EXPECT_TRUE(opened_addresses_.empty());
}

TEST_F(HelpWindowTest, BackgroundShowsAroundThePictureAndBelowIt) {
  OpenAndShow();
  // grab paints the window into a pixmap, so the pixels read are what the window draws.
  const QImage shot = Window()->grab().toImage();
  const QColor background(254, 254, 254);
  // The points are below the picture, the bottom row, the top row, the bare column x 590, and the
  // first row under the picture at y 227.
  for (QPoint uncovered :
       {QPoint(700, 300), QPoint(700, 399), QPoint(700, 0), QPoint(590, 100), QPoint(799, 227)}) {
    EXPECT_EQ(shot.pixelColor(uncovered), background)
        << "at " << uncovered.x() << "," << uncovered.y();
  }
  // The corner colour at (591, 1) and white inside show where the picture was drawn.
  EXPECT_EQ(shot.pixelColor(591, 1), kPictureCorner) << "the picture's first pixel";
  EXPECT_EQ(shot.pixelColor(700, 100), Qt::white) << "inside the picture";
}

TEST(HelpWindowPictureTest, ShowsTheAboutPictureWholeUpToTheWindowEdge) {
  Toolkit toolkit;
  // Uses the program's real about picture rather than the generated icon.
  const QByteArray icon = QtBytes(PictureFileBytes(PictureName::kAboutImage));
  ASSERT_TRUE(toolkit.LoadPicture(
      kAboutImage, {reinterpret_cast<const uint8_t*>(icon.constData()), size_t(icon.size())}));
  HelpWindow help(toolkit, kHelpWindowHandles, [](std::string_view) {});
  help.HelpToggle();
  QWidget* window = WindowWidget(toolkit, kHelpWindow);
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(QTest::qWaitForWindowExposed(window));

  // Decodes the same bytes as the reference and converts both sides to RGB32, so the comparison is
  // of one format.
  const QImage picture = QImage::fromData(icon, "ICO").convertToFormat(QImage::Format_RGB32);
  ASSERT_EQ(picture.size(), QSize(210, 226));
  // The picture's last column falls at x 800, just outside the window.
  const QImage shown = window->grab().toImage().convertToFormat(QImage::Format_RGB32);
  // A 209 x 226 match at (591, 1) shows the picture is drawn unscaled, with no left or top
  // cropping.
  EXPECT_EQ(shown.copy(591, 1, 209, 226), picture.copy(0, 0, 209, 226));
}

}  // namespace
}  // namespace lullbrook
