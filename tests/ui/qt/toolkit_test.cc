/*
 * Drives a real Toolkit built on Qt widgets with QTest's synthetic clicks and keys. It then checks
 * the ToolkitEvents queued, the widgets reached through ControlWidget and WindowWidget, and what
 * Qt's accessibility interfaces report. Each test starts with the fixture's window kWindow open,
 * and new controls go into the window opened last that is still open. Events come out through
 * TakeEventIfAny, which DrainEvents empties, or through WaitForEvent, which blocks. A modal
 * message box runs its own event loop, so a MessageBoxWatcher answers it from inside and the
 * fixture records what it showed.
 */
#include "ui/toolkit.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QAccessible>
#include <QBuffer>
#include <QComboBox>
#include <QElapsedTimer>
#include <QFontInfo>
#include <QHelpEvent>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPointer>
#include <QPushButton>
#include <QScreen>
#include <QSlider>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QToolTip>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tests/support/message_box_watcher.h"
#include "tests/support/monospace_face.h"
#include "tests/support/toolkit_events.h"
#include "ui/qt/widget_access.h"
#include "ui/qt/widgets.h"

namespace lullbrook {

namespace {

using test_windows::ControlEvent;
using test_windows::kOtherWindow;
using test_windows::kWindow;

// An icon file made the way any icon editor would: one 32-bit image with alpha.
QByteArray IconFile(const QImage& image) {
  // Qt's ICO image writer produces the bytes into an in-memory buffer, which must be opened for
  // writing before save.
  QByteArray bytes;
  QBuffer buffer(&bytes);
  buffer.open(QIODevice::WriteOnly);
  image.save(&buffer, "ICO");
  return bytes;
}

std::span<const uint8_t> Bytes(const QByteArray& bytes) {
  // A view over the array's storage, valid only while that QByteArray lives, which is why callers
  // pass the temporary straight into the call.
  return {reinterpret_cast<const uint8_t*>(bytes.constData()), static_cast<size_t>(bytes.size())};
}

// A half-transparent 20 x 10 picture: opaque red on the left, clear on the right.
QImage HalfClearPicture() {
  // Format_ARGB32 keeps alpha. Filling with transparent first leaves columns 10 to 19 clear, so
  // later checks expect red at (2, 2) and alpha 0 at (15, 5).
  QImage image(20, 10, QImage::Format_ARGB32);
  image.fill(Qt::transparent);
  for (int y = 0; y < 10; ++y) {
    for (int x = 0; x < 10; ++x) image.setPixelColor(x, y, Qt::red);
  }
  return image;
}

class ToolkitTest : public testing::Test {
 protected:
  void SetUp() override {
    // The main window is 300 x 200, with a minimise box, and owns message boxes. A failed ASSERT
    // in SetUp stops the test before its body runs.
    ASSERT_TRUE(toolkit_.OpenWindow(kWindow, {0, 0, 300, 200}, "Numbered",
                                    {.minimise_box = true, .owns_message_boxes = true}));
  }

  std::vector<ToolkitEvent> DrainEvents() {
    std::vector<ToolkitEvent> events;
    while (auto event = toolkit_.TakeEventIfAny()) events.push_back(*event);
    return events;
  }

  template <typename Widget>
  Widget* Control(int32_t number) {
    // qobject_cast gives null for a widget of another class, so a wrong kind fails here with the
    // control's number.
    auto* widget = qobject_cast<Widget*>(ControlWidget(toolkit_, ControlId{number}));
    EXPECT_NE(widget, nullptr) << "control " << number;
    return widget;
  }

  // Answers every modal box from inside its own event loop, noting what the
  // last one showed; the test checks that afterwards, so a box that never
  // comes fails the test instead of hanging it.
  void AnswerMessageBoxes() {
    // emplace replaces any watcher set before.
    watcher_.emplace([this](QMessageBox& box) {
      shown_box_ = {box.windowTitle(), box.text(), box.icon(), box.buttons().size(),
                    box.parentWidget()};
      // Clicking Ok ends the box's own loop, so ShowMessageBox returns to the test.
      box.button(QMessageBox::Ok)->click();
    });
  }

  void CreateOneOfEachKind() {
    // Tests refer to these by number: 10 a drop-down list starting at Alpha, 11 a track bar of 1
    // to 1000, 12 a spin box of 0 to 23, 13 a push button, 14 a static text, 15 a text view.
    toolkit_.CreateDropDownList(ControlId{10}, {0, 0, 100, 30});
    for (const char* entry : {"Alpha", "Beta", "Gamma"})
      toolkit_.AppendListEntry(ControlId{10}, entry);
    toolkit_.CreateTrackBar(ControlId{11}, {0, 30, 100, 30}, 1, 1000);
    toolkit_.CreateSpinBox(ControlId{12}, {0, 60, 100, 30}, 0, 23);
    toolkit_.CreatePushButton(ControlId{13}, {0, 90, 100, 30}, "Push");
    toolkit_.CreateStaticText(ControlId{14}, {100, 0, 100, 30}, "Static");
    toolkit_.CreateTextView(ControlId{15}, {100, 30, 100, 60});
  }

  struct ShownBox {
    QString title;
    QString text;
    QMessageBox::Icon icon;
    qsizetype buttons;
    QWidget* owner;
  };
  Toolkit toolkit_;
  // Value-initialised, so a box that never comes leaves an empty title and a null owner for the
  // checks to report.
  ShownBox shown_box_{};
  std::optional<test_support::MessageBoxWatcher> watcher_;
};

TEST_F(ToolkitTest, WindowHasTheInnerSizeTitleAndAFixedFrameCentredOnTheScreen) {
  QWidget* window = WindowWidget(toolkit_, kWindow);
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(window->isVisible());
  EXPECT_EQ(toolkit_.InnerWidth(kWindow), 300);
  EXPECT_EQ(toolkit_.InnerHeight(kWindow), 200);
  EXPECT_EQ(window->windowTitle(), "Numbered");
  // Equal minimum and maximum sizes mean the user cannot resize the window.
  EXPECT_EQ(window->minimumSize(), window->maximumSize());
  EXPECT_TRUE(window->windowFlags() & Qt::WindowMinimizeButtonHint);
  EXPECT_FALSE(window->windowFlags() & Qt::WindowMaximizeButtonHint);
  EXPECT_TRUE(window->windowFlags() & Qt::WindowCloseButtonHint);

  const QRect screen = window->screen()->geometry();
  const QRect frame = window->frameGeometry();
  // Centring is checked as the gap on the left equal to the gap on the right within one pixel.
  // QRect::right() is left + width - 1, so the right gap is screen.width() - right - 1. For a
  // 1024-wide screen and a frame from 362 to 661, both gaps are 362.
  EXPECT_LE(std::abs(frame.left() - (screen.width() - frame.right() - 1)), 1);
  EXPECT_LE(std::abs(frame.top() - (screen.height() - frame.bottom() - 1)), 1);

  ASSERT_TRUE(toolkit_.OpenWindow(kOtherWindow, {0, 0, 80, 60}, "Other", {}));
  // Options left empty give no minimise box.
  EXPECT_FALSE(WindowWidget(toolkit_, kOtherWindow)->windowFlags() & Qt::WindowMinimizeButtonHint);
  // An id that is already open cannot be opened again.
  EXPECT_FALSE(toolkit_.OpenWindow(kWindow, {0, 0, 10, 10}, "Twice", {}));
}

TEST_F(ToolkitTest, AWindowLargerThanTheScreenIsNeverPlacedAtANegativePosition) {
  const QRect screen = WindowWidget(toolkit_, kWindow)->screen()->geometry();
  // At 200 and 100 pixels over the screen size, centring alone would give a negative position.
  ASSERT_TRUE(toolkit_.OpenWindow(kOtherWindow, {0, 0, screen.width() + 200, screen.height() + 100},
                                  "Huge", {}));
  const QRect frame = WindowWidget(toolkit_, kOtherWindow)->frameGeometry();
  EXPECT_GE(frame.left(), screen.left());
  EXPECT_GE(frame.top(), screen.top());
}

TEST_F(ToolkitTest, ChangesMadeByTheProgramRaiseNoEvents) {
  CreateOneOfEachKind();
  toolkit_.SetControlText(ControlId{10}, "Gamma");
  toolkit_.SetControlValue(ControlId{11}, 441);
  toolkit_.SetControlValue(ControlId{12}, 6);
  toolkit_.SetControlText(ControlId{13}, "Pushed");
  toolkit_.SetControlText(ControlId{14}, "Changed");
  toolkit_.InsertTextAtFirstLine(ControlId{15}, "text");
  toolkit_.EnableControl(ControlId{12}, false);

  // None of the program's own changes above, disabling included, may queue an event.
  EXPECT_EQ(DrainEvents(), std::vector<ToolkitEvent>{});
  EXPECT_EQ(toolkit_.ControlText(ControlId{10}), "Gamma");
  EXPECT_EQ(toolkit_.ControlValue(ControlId{11}), 441);
  // A spin box's text is its value in decimal.
  EXPECT_EQ(toolkit_.ControlText(ControlId{12}), "6");
  EXPECT_EQ(toolkit_.ControlText(ControlId{13}), "Pushed");
  EXPECT_EQ(toolkit_.ControlText(ControlId{14}), "Changed");
}

TEST_F(ToolkitTest, EachUserGestureOnAControlRaisesOneEventOfThatControl) {
  CreateOneOfEachKind();
  struct Gesture {
    int32_t control;
    std::function<void()> act;
    std::function<bool()> changed;
  };
  // Each key moves one step from the state CreateOneOfEachKind left: the list from Alpha to Beta,
  // the track bar from 1 to 2, the spin box from 0 to 1.
  const std::vector<Gesture> gestures = {
      {10, [&] { QTest::keyClick(ControlWidget(toolkit_, ControlId{10}), Qt::Key_Down); },
       [&] { return toolkit_.ControlText(ControlId{10}) == "Beta"; }},
      {11, [&] { QTest::keyClick(ControlWidget(toolkit_, ControlId{11}), Qt::Key_Right); },
       [&] { return toolkit_.ControlValue(ControlId{11}) == 2; }},
      {12, [&] { QTest::keyClick(ControlWidget(toolkit_, ControlId{12}), Qt::Key_Up); },
       [&] { return toolkit_.ControlText(ControlId{12}) == "1"; }},
      {13, [&] { QTest::mouseClick(ControlWidget(toolkit_, ControlId{13}), Qt::LeftButton); },
       [] { return true; }},
  };
  for (const Gesture& gesture : gestures) {
    gesture.act();
    EXPECT_TRUE(gesture.changed()) << "control " << gesture.control;
    // Each gesture queues exactly one event, carrying its control's number in the main window.
    EXPECT_EQ(DrainEvents(), std::vector<ToolkitEvent>{ControlEvent(gesture.control)});
  }
  QTest::mouseClick(ControlWidget(toolkit_, ControlId{14}), Qt::LeftButton);
  QTest::mouseClick(WindowWidget(toolkit_, kWindow), Qt::LeftButton, {}, QPoint(250, 150));
  // Neither a static text nor the window's background counts as a control gesture.
  EXPECT_EQ(DrainEvents(), std::vector<ToolkitEvent>{}) << "a static text or background click";
}

TEST_F(ToolkitTest, StepsOfOneGestureWaitingTogetherAreMergedAndTheRangeHolds) {
  toolkit_.CreateTrackBar(ControlId{20}, {0, 0, 100, 30}, 1, 100);
  // Starting at 98, five steps would reach 103, but the range stops the value at 100.
  toolkit_.SetControlValue(ControlId{20}, 98);
  for (int step = 0; step < 5; ++step)
    QTest::keyClick(ControlWidget(toolkit_, ControlId{20}), Qt::Key_Right);
  EXPECT_EQ(toolkit_.ControlValue(ControlId{20}), 100);
  // The steps wait together with nothing taken between them, so they come out as one event.
  EXPECT_EQ(DrainEvents(), std::vector<ToolkitEvent>{ControlEvent(20)});
}

TEST_F(ToolkitTest, ClicksOnButtonsWaitingTogetherCountOncePerButton) {
  toolkit_.CreatePushButton(ControlId{13}, {0, 0, 50, 20}, "Push");
  toolkit_.CreateImageButton(ControlId{16}, {50, 0, 50, 20}, PictureId{99});
  toolkit_.CreateTrackBar(ControlId{20}, {0, 30, 100, 30}, 1, 100);
  // Each click replaces its button's waiting one and goes last, so after the rounds the queue
  // holds 13, then 16.
  for (int round = 0; round < 50; ++round) {
    QTest::mouseClick(ControlWidget(toolkit_, ControlId{13}), Qt::LeftButton);
    QTest::mouseClick(ControlWidget(toolkit_, ControlId{16}), Qt::LeftButton);
  }
  QTest::keyClick(ControlWidget(toolkit_, ControlId{20}), Qt::Key_Right);
  // The track-bar step goes after 16. This last click removes the waiting 13 and goes after the
  // step, giving 16, 20, 13.
  QTest::mouseClick(ControlWidget(toolkit_, ControlId{13}), Qt::LeftButton);
  EXPECT_EQ(DrainEvents(),
            (std::vector<ToolkitEvent>{ControlEvent(16), ControlEvent(20), ControlEvent(13)}));
}

// Counts the paint events a widget receives.
class PaintCounter : public QObject {
 public:
  // The filter sits on the widget itself. Returning false lets every paint go on to the widget.
  explicit PaintCounter(QWidget* widget) { widget->installEventFilter(this); }
  int paints = 0;

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) ++paints;
    return false;
  }
};

TEST_F(ToolkitTest, AnEventAlreadyWaitingDoesNotHoldBackRepaints) {
  toolkit_.CreatePushButton(ControlId{13}, {0, 0, 50, 20}, "Push");
  toolkit_.CreateStaticText(ControlId{14}, {0, 30, 100, 20}, "Before");
  QTest::mouseClick(ControlWidget(toolkit_, ControlId{13}), Qt::LeftButton);
  // Installed after the click, so only paints that come from the text change or later are counted.
  PaintCounter label(ControlWidget(toolkit_, ControlId{14}));
  // As a handler would: change a text while the click still waits.
  toolkit_.SetControlText(ControlId{14}, "After");
  // The click was already waiting, yet the label must have been repainted by the time WaitForEvent
  // returns it.
  EXPECT_EQ(toolkit_.WaitForEvent(), ControlEvent(13));
  EXPECT_GE(label.paints, 1);
}

TEST_F(ToolkitTest, ACloseRequestIsQueuedAndNeverClosesTheWindowByItself) {
  QWidget* window = WindowWidget(toolkit_, kWindow);
  // close() returns false when the close event was ignored; the window stays open and only a
  // request is queued.
  EXPECT_FALSE(window->close());
  EXPECT_TRUE(toolkit_.IsWindowOpen(kWindow));
  EXPECT_TRUE(window->isVisible());
  // A close request carries its window and the number -1.
  EXPECT_EQ(DrainEvents(), (std::vector<ToolkitEvent>{{EventKind::kCloseRequest, kWindow, -1}}));
}

TEST_F(ToolkitTest, ClosingAWindowDestroysItsControlsAndDropsItsWaitingEvents) {
  ASSERT_TRUE(toolkit_.OpenWindow(kOtherWindow, {0, 0, 200, 100}, "Other", {}));
  toolkit_.CreatePushButton(ControlId{30}, {0, 0, 50, 20}, "In other");
  toolkit_.CreateImageView(ControlId{31}, {50, 0, 50, 50}, PictureId{99});
  int clicks = 0;
  toolkit_.BindLeftClick(ControlId{31}, [&] { ++clicks; });
  QPointer<QWidget> button = ControlWidget(toolkit_, ControlId{30});
  QPointer<QWidget> other = WindowWidget(toolkit_, kOtherWindow);
  QTest::mouseClick(button, Qt::LeftButton);
  // Both the click and this close request wait for kOtherWindow until CloseWindow drops them.
  WindowWidget(toolkit_, kOtherWindow)->close();

  toolkit_.CloseWindow(kOtherWindow);
  EXPECT_FALSE(toolkit_.IsWindowOpen(kOtherWindow));
  // A QPointer turns null once its QObject is deleted, which shows the widgets were destroyed, not
  // merely hidden.
  EXPECT_TRUE(button.isNull());
  EXPECT_TRUE(other.isNull());
  EXPECT_EQ(ControlWidget(toolkit_, ControlId{30}), nullptr);
  EXPECT_EQ(DrainEvents(), std::vector<ToolkitEvent>{});

  // The numbers are free again, and the old binding did not survive.
  ASSERT_TRUE(toolkit_.OpenWindow(kOtherWindow, {0, 0, 200, 100}, "Other", {}));
  // Same window and control numbers as before; clicks stays 0 because the binding went with the
  // old control.
  toolkit_.CreateImageView(ControlId{31}, {50, 0, 50, 50}, PictureId{99});
  QTest::mouseClick(ControlWidget(toolkit_, ControlId{31}), Qt::LeftButton);
  EXPECT_EQ(clicks, 0);
}

TEST_F(ToolkitTest, ControlsGoIntoTheWindowOpenedLastThatIsStillOpen) {
  ASSERT_TRUE(toolkit_.OpenWindow(kOtherWindow, {0, 0, 200, 100}, "Other", {}));
  toolkit_.CreatePushButton(ControlId{40}, {0, 0, 50, 20}, "Other's");
  // With kOtherWindow closed, the next control goes back into kWindow.
  toolkit_.CloseWindow(kOtherWindow);
  toolkit_.CreatePushButton(ControlId{41}, {0, 0, 50, 20}, "Main's");
  EXPECT_EQ(ControlWidget(toolkit_, ControlId{41})->window(), WindowWidget(toolkit_, kWindow));
  QTest::mouseClick(ControlWidget(toolkit_, ControlId{41}), Qt::LeftButton);
  // The event names the window its control is in.
  EXPECT_EQ(DrainEvents(), std::vector<ToolkitEvent>{ControlEvent(41, kWindow)});
}

TEST_F(ToolkitTest, SettingADropDownsTextSelectsOnlyTheEntryWithExactlyThatText) {
  CreateOneOfEachKind();
  struct Case {
    const char* text;
    const char* selected;
  };
  // Only an exact match changes the selection. "beta" differs in case, "Bet" is a prefix and
  // "Gamma " has a trailing space, so each leaves Beta selected. The empty string leaves Alpha.
  const Case cases[] = {{"Beta", "Beta"},   {"beta", "Beta"},   {"Bet", "Beta"},
                        {"Gamma ", "Beta"}, {"Alpha", "Alpha"}, {"", "Alpha"}};
  for (const Case& c : cases) {
    toolkit_.SetControlText(ControlId{10}, c.text);
    EXPECT_EQ(toolkit_.ControlText(ControlId{10}), c.selected) << "set to \"" << c.text << "\"";
  }
  EXPECT_FALSE(Control<QComboBox>(10)->isEditable());
  // A drop-down keeps the height it was created with.
  EXPECT_EQ(Control<QComboBox>(10)->height(), 30);
}

TEST_F(ToolkitTest, TextViewTakesItsFirstTextWholeAndPutsLaterOnesBeforeTheFirstLine) {
  toolkit_.CreateTextView(ControlId{50}, {0, 0, 200, 100});
  // "\r\n" is stored as "\n".
  toolkit_.InsertTextAtFirstLine(ControlId{50}, "first\nsecond\r\nthird");
  EXPECT_EQ(toolkit_.ControlText(ControlId{50}), "first\nsecond\nthird");
  toolkit_.InsertTextAtFirstLine(ControlId{50}, "header");
  EXPECT_EQ(toolkit_.ControlText(ControlId{50}), "header\nfirst\nsecond\nthird");

  auto* view = Control<QPlainTextEdit>(50);
  EXPECT_TRUE(view->isReadOnly());
  EXPECT_EQ(view->lineWrapMode(), QPlainTextEdit::WidgetWidth);
  // Read-only, so even with the focus the typed keys change nothing.
  toolkit_.FocusControl(ControlId{50});
  QTest::keyClicks(view, "typed");
  EXPECT_EQ(toolkit_.ControlText(ControlId{50}), "header\nfirst\nsecond\nthird");
}

TEST_F(ToolkitTest, PicturesAreDecodedFromIconBytesWithTheirTransparency) {
  // Bytes that are not an icon are refused, and nothing is loaded under the number.
  EXPECT_FALSE(toolkit_.LoadPicture(PictureId{60}, Bytes(QByteArray("not an icon at all"))));
  EXPECT_FALSE(toolkit_.IsPictureLoaded(PictureId{60}));
  ASSERT_TRUE(toolkit_.LoadPicture(PictureId{60}, Bytes(IconFile(HalfClearPicture()))));
  EXPECT_TRUE(toolkit_.IsPictureLoaded(PictureId{60}));

  toolkit_.CreateImageButton(ControlId{61}, {0, 0, 100, 36}, PictureId{60});
  auto* button = Control<QPushButton>(61);
  // The button's icon takes the picture's own size, 20 x 10.
  EXPECT_EQ(button->iconSize(), QSize(20, 10));
  const QImage shown = button->icon().pixmap(20, 10).toImage();
  EXPECT_EQ(shown.pixelColor(2, 2), QColor(Qt::red));
  EXPECT_EQ(shown.pixelColor(15, 5).alpha(), 0);

  toolkit_.CreateImageView(ControlId{62}, {0, 40, 210, 400}, PictureId{60});
  // An image view takes its picture's size, not the 210 x 400 it was asked for.
  EXPECT_EQ(ControlWidget(toolkit_, ControlId{62})->size(), QSize(20, 10));
}

TEST_F(ToolkitTest, ADoubleSizeDrawingNeedsALoadedPictureAndAnImage) {
  QImage large(40, 20, QImage::Format_ARGB32);
  large.fill(Qt::green);
  // Refused while no ordinary picture is loaded under 60, and after that refused for bytes that
  // are no image.
  EXPECT_FALSE(toolkit_.AddDoubleSizePicture(PictureId{60}, Bytes(IconFile(large))));
  ASSERT_TRUE(toolkit_.LoadPicture(PictureId{60}, Bytes(IconFile(HalfClearPicture()))));
  EXPECT_FALSE(toolkit_.AddDoubleSizePicture(PictureId{60}, Bytes(QByteArray("not an image"))));
  ASSERT_TRUE(toolkit_.AddDoubleSizePicture(PictureId{60}, Bytes(IconFile(large))));

  // The button keeps the ordinary size and offers the large drawing for a
  // ratio of 2; at ratio 1 it shows the ordinary one.
  toolkit_.CreateImageButton(ControlId{61}, {0, 0, 100, 36}, PictureId{60});
  auto* button = Control<QPushButton>(61);
  EXPECT_EQ(button->iconSize(), QSize(20, 10));
  // At ratio 2 the 40 x 20 green drawing is used. (30, 15) lies in the right half, which is clear
  // in the ordinary picture, so green there shows the large drawing was chosen.
  const QImage dense = button->icon().pixmap(QSize(20, 10), 2.0).toImage();
  EXPECT_EQ(dense.size(), QSize(40, 20));
  EXPECT_EQ(dense.pixelColor(30, 15), QColor(Qt::green));
  // At ratio 1 the same spot, (15, 5) in ordinary pixels, is clear.
  EXPECT_EQ(button->icon().pixmap(QSize(20, 10), 1.0).toImage().pixelColor(15, 5).alpha(), 0);
}

TEST_F(ToolkitTest, ReplacingAnImageButtonsPictureShowsTheNewOne) {
  QImage blue(8, 8, QImage::Format_ARGB32);
  blue.fill(Qt::blue);
  ASSERT_TRUE(toolkit_.LoadPicture(PictureId{60}, Bytes(IconFile(HalfClearPicture()))));
  ASSERT_TRUE(toolkit_.LoadPicture(PictureId{63}, Bytes(IconFile(blue))));
  toolkit_.CreateImageButton(ControlId{61}, {0, 0, 100, 36}, PictureId{60});
  // Changing the picture takes the new one's size and queues no event.
  toolkit_.SetButtonPicture(ControlId{61}, PictureId{63});
  auto* button = Control<QPushButton>(61);
  EXPECT_EQ(button->iconSize(), QSize(8, 8));
  EXPECT_EQ(button->icon().pixmap(8, 8).toImage().pixelColor(4, 4), QColor(Qt::blue));
  EXPECT_EQ(DrainEvents(), std::vector<ToolkitEvent>{});
}

TEST_F(ToolkitTest, ApplicationIconKeepsEverySizeOfTheIconFile) {
  // An icon file with two sizes, written by hand: the header, two directory
  // entries and two PNG images.
  QByteArray small_png, large_png;
  // Two square PNG images of one colour, 16 and 32 pixels on a side.
  for (auto [size, png] : {std::pair{16, &small_png}, std::pair{32, &large_png}}) {
    QImage image(size, size, QImage::Format_ARGB32);
    image.fill(Qt::darkBlue);
    QBuffer buffer(png);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "PNG");
  }
  QByteArray file;
  // Numbers are written little-endian, low byte first.
  auto put16 = [&](int v) { file.append(char(v & 0xff)).append(char(v >> 8)); };
  auto put32 = [&](int v) { put16(v & 0xffff), put16(v >> 16); };
  // Header: reserved 0, type 1 for an icon, then the image count, 2.
  put16(0), put16(1), put16(2);
  // The first image starts after the 6-byte header and two 16-byte directory entries, at 38.
  int offset = 6 + 2 * 16;
  for (auto [size, png] : {std::pair{16, &small_png}, std::pair{32, &large_png}}) {
    // Each entry holds width, height, colour count 0 and reserved 0. Then come 1 plane, 32 bits,
    // the PNG's size and its offset.
    file.append(char(size)).append(char(size)).append(char(0)).append(char(0));
    put16(1), put16(32), put32(int(png->size())), put32(offset);
    // Advancing by the first PNG's size makes the second entry point just past it.
    offset += int(png->size());
  }
  file.append(small_png).append(large_png);

  EXPECT_FALSE(toolkit_.SetApplicationIcon(Bytes(QByteArray("nothing"))));
  ASSERT_TRUE(toolkit_.SetApplicationIcon(Bytes(file)));
  // availableSizes lists each size the icon holds, so both images must have been kept.
  const QList<QSize> sizes = QApplication::windowIcon().availableSizes();
  EXPECT_TRUE(sizes.contains(QSize(16, 16)));
  EXPECT_TRUE(sizes.contains(QSize(32, 32)));
}

TEST_F(ToolkitTest, WindowGoesBackToItsSizeWhenMaximisedOrMadeFullScreen) {
  QWidget* window = WindowWidget(toolkit_, kWindow);
  for (const Qt::WindowState larger : {Qt::WindowMaximized, Qt::WindowFullScreen}) {
    SCOPED_TRACE(larger == Qt::WindowMaximized ? "maximised" : "full screen");
    window->setWindowState(larger);
    // Lets the window handle the state change before its result is checked.
    QCoreApplication::processEvents();
    EXPECT_EQ(window->windowState(), Qt::WindowNoState);
    EXPECT_EQ(window->size(), QSize(300, 200));
  }
}

TEST_F(ToolkitTest, AWindowThatBelongsWithAnotherIsToldItsOwnerAndCentredOnTheScreen) {
  ASSERT_TRUE(
      toolkit_.OpenWindow(kOtherWindow, {0, 0, 100, 50}, "Belongs", {.belongs_with = kWindow}));
  const QWidget* window = WindowWidget(toolkit_, kOtherWindow);
  // transientParent is the window-level owner link that Qt hands to the window manager.
  EXPECT_EQ(window->windowHandle()->transientParent(),
            WindowWidget(toolkit_, kWindow)->windowHandle());
  // Centred on the screen, not on its owner.
  const QRect screen = window->screen()->geometry();
  const QRect frame = window->frameGeometry();
  EXPECT_LE(std::abs(frame.left() - (screen.width() - frame.right() - 1)), 1);
  EXPECT_LE(std::abs(frame.top() - (screen.height() - frame.bottom() - 1)), 1);
}

// A picture view is a link: a left click, the keys that press a button while
// it has the focus, and a screen reader's action each run its one bound
// handler at once and raise its event; other clicks and keys do nothing.
TEST_F(ToolkitTest, APictureViewIsALinkThatRunsItsOneBoundHandlerAtOnce) {
  toolkit_.CreateImageView(ControlId{70}, {0, 0, 50, 50}, PictureId{99});
  int first = 0;
  int second = 0;
  // The second binding replaces the first, which is why first stays 0 at the end.
  toolkit_.BindLeftClick(ControlId{70}, [&] { ++first; });
  toolkit_.BindLeftClick(ControlId{70}, [&] { ++second; });
  QWidget* view = ControlWidget(toolkit_, ControlId{70});
  // Tab reaching it needs the TabFocus bit in its focus policy.
  EXPECT_TRUE(view->focusPolicy() & Qt::TabFocus) << "Tab reaches it";
  QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(view);
  ASSERT_NE(spoken, nullptr);
  // A screen reader presents the view as a link and can use its press action.
  EXPECT_EQ(spoken->role(), QAccessible::Link);
  ASSERT_NE(spoken->actionInterface(), nullptr);
  const QString press = QAccessibleActionInterface::pressAction();
  EXPECT_TRUE(spoken->actionInterface()->actionNames().contains(press));
  // Keypad Enter needs KeypadModifier. Ctrl+Return, the right button and a letter must run
  // nothing.
  const struct {
    const char* name;
    std::function<void()> act;
    bool runs;
  } gestures[] = {
      {"left click", [&] { QTest::mouseClick(view, Qt::LeftButton); }, true},
      {"right click", [&] { QTest::mouseClick(view, Qt::RightButton); }, false},
      {"Space", [&] { QTest::keyClick(view, Qt::Key_Space); }, true},
      {"Return", [&] { QTest::keyClick(view, Qt::Key_Return); }, true},
      {"Enter", [&] { QTest::keyClick(view, Qt::Key_Enter, Qt::KeypadModifier); }, true},
      {"Ctrl+Return", [&] { QTest::keyClick(view, Qt::Key_Return, Qt::ControlModifier); }, false},
      {"a letter", [&] { QTest::keyClick(view, Qt::Key_A); }, false},
      {"the screen reader's action", [&] { spoken->actionInterface()->doAction(press); }, true},
  };
  for (const auto& gesture : gestures) {
    SCOPED_TRACE(gesture.name);
    const int before = second;
    gesture.act();
    // Only the second handler is counted: each gesture that runs must add exactly one.
    EXPECT_EQ(second - before, gesture.runs ? 1 : 0);
    EXPECT_EQ(DrainEvents(), gesture.runs ? std::vector<ToolkitEvent>{ControlEvent(70)}
                                          : std::vector<ToolkitEvent>{});
  }
  EXPECT_EQ(first, 0);
}

// PLAY stands for its row playing: a screen reader hears it checked once the
// program says so, and a click does not change that; the face keeps its look.
TEST_F(ToolkitTest, AnImageButtonIsHeardCheckedAsTheProgramSetsIt) {
  ASSERT_TRUE(toolkit_.LoadPicture(PictureId{60}, Bytes(IconFile(HalfClearPicture()))));
  toolkit_.CreateImageButton(ControlId{20}, {0, 0, 100, 36}, PictureId{60});
  auto* button = Control<QPushButton>(20);
  QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(button);
  ASSERT_NE(spoken, nullptr);
  // grab renders the button as it looks before any step; every step must still render the same
  // image.
  const QImage unchecked = button->grab().toImage();
  EXPECT_TRUE(spoken->state().checkable);
  const struct {
    const char* name;
    std::function<void()> act;
    bool checked;
  } steps[] = {
      {"at first", [] {}, false},
      {"set by the program", [&] { toolkit_.SetButtonChecked(ControlId{20}, true); }, true},
      {"clicked", [&] { QTest::mouseClick(button, Qt::LeftButton); }, true},
      {"cleared by the program", [&] { toolkit_.SetButtonChecked(ControlId{20}, false); }, false},
      {"clicked again", [&] { QTest::mouseClick(button, Qt::LeftButton); }, false},
  };
  for (const auto& step : steps) {
    SCOPED_TRACE(step.name);
    step.act();
    EXPECT_EQ(spoken->state().checked, step.checked);
    EXPECT_EQ(button->grab().toImage(), unchecked);
  }
}

// A chosen entry too long for the closed box ends in "…" there, and is whole in
// its tooltip and to a screen reader; the dropped list shows every entry whole,
// and the closed box keeps its size.
TEST_F(ToolkitTest, ADropDownListCutsALongEntryWithAnEllipsisAndDropsAListWideEnough) {
  toolkit_.CreateDropDownList(ControlId{10}, {0, 0, 120, 30});
  const QString long_entry = QStringLiteral("Generate Absolute Random White Noise");
  for (const QString& entry : {QStringLiteral("Short"), long_entry})
    toolkit_.AppendListEntry(ControlId{10}, entry.toStdString());
  auto* list = dynamic_cast<DropDownList*>(ControlWidget(toolkit_, ControlId{10}));
  ASSERT_NE(list, nullptr);
  // Sends the help event a resting mouse would at (5, 5), so the list sets its tooltip, then hides
  // any shown tip and reads the text.
  const auto tooltip = [list] {
    QHelpEvent ask(QEvent::ToolTip, QPoint(5, 5), list->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(list, &ask);
    QToolTip::hideText();
    return list->toolTip();
  };
  EXPECT_EQ(list->ShownText(), "Short");
  // A short entry fits, so it has no tooltip.
  EXPECT_EQ(tooltip(), "");

  toolkit_.SetControlText(ControlId{10}, long_entry.toStdString());
  const QString shown = list->ShownText();
  EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << shown.toStdString();
  // chopped(1) drops the ellipsis; what is left must be the start of the long entry.
  EXPECT_TRUE(long_entry.startsWith(shown.chopped(1))) << shown.toStdString();
  EXPECT_EQ(tooltip(), long_entry);
  QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(list);
  ASSERT_NE(spoken, nullptr);
  EXPECT_EQ(spoken->text(QAccessible::Name), long_entry);

  list->showPopup();
  QAbstractItemView* dropped = list->view();
  // The width the long entry, at index 1, needs; the dropped list's viewport must be at least that
  // wide.
  const int needed = dropped->sizeHintForIndex(dropped->model()->index(1, 0)).width();
  EXPECT_GE(dropped->viewport()->width(), needed) << "the longest entry is cut in the list";
  list->hidePopup();
  // The closed box keeps its 120 x 30 after the list has been dropped and hidden.
  EXPECT_EQ(list->size(), QSize(120, 30));
}

TEST_F(ToolkitTest, FontsAreNamedFacesWithAMonospaceFallback) {
  toolkit_.CreateStaticText(ControlId{80}, {0, 0, 200, 30}, "small");
  toolkit_.CreateStaticText(ControlId{81}, {0, 30, 200, 60}, "clock");
  EXPECT_FALSE(toolkit_.IsFontLoaded(FontId{10}));
  // Face, point size, then whether it is bold.
  ASSERT_TRUE(toolkit_.LoadFont(FontId{10}, "Lucida Console", 9, false));
  ASSERT_TRUE(toolkit_.LoadFont(FontId{11}, "Courier New", 24, true));
  EXPECT_TRUE(toolkit_.IsFontLoaded(FontId{10}));
  toolkit_.SetControlFont(ControlId{80}, FontId{10});
  toolkit_.SetControlFont(ControlId{81}, FontId{11});

  const QFont small = ControlWidget(toolkit_, ControlId{80})->font();
  const QFont clock = ControlWidget(toolkit_, ControlId{81})->font();
  EXPECT_EQ(small.family(), "Lucida Console");
  EXPECT_EQ(small.pointSize(), 9);
  EXPECT_FALSE(small.bold());
  EXPECT_EQ(clock.family(), "Courier New");
  EXPECT_EQ(clock.pointSize(), 24);
  EXPECT_TRUE(clock.bold());
  for (const QFont& font : {small, clock}) {
    const QString shown = QFontInfo(font).family();
    SCOPED_TRACE(font.family().toStdString() + " shown as " + shown.toStdString());
    // Qt keeps family names in lower case.
    EXPECT_EQ(QFont::substitutes(font.family()).join(", ").toLower().toStdString(),
              "liberation mono, dejavu sans mono");
    EXPECT_EQ(font.styleHint(), QFont::Monospace);
    // Where the named face and its stand-ins are all missing, the face shown
    // is whatever monospace face the style hint finds.
    const QString chosen = FirstInstalledFace(font.family());
    if (!chosen.isEmpty()) {
      EXPECT_EQ(shown.toLower().toStdString(), chosen.toLower().toStdString());
    }
    EXPECT_TRUE(ShowsMonospace(font));
  }
}

TEST_F(ToolkitTest, SpinBoxShowsItsValueInDecimalAndDisablingStopsTyping) {
  toolkit_.CreateSpinBox(ControlId{90}, {0, 0, 107, 36}, 0, 59);
  toolkit_.SetControlValue(ControlId{90}, 30);
  EXPECT_EQ(toolkit_.ControlText(ControlId{90}), "30");
  auto* spin = Control<QSpinBox>(90);
  // The value is right-aligned in its field.
  EXPECT_TRUE(spin->alignment() & Qt::AlignRight);
  toolkit_.EnableControl(ControlId{90}, false);
  QTest::keyClick(spin, Qt::Key_Up);
  EXPECT_EQ(toolkit_.ControlText(ControlId{90}), "30");
  // The inner line edit is disabled too, so no typing can reach the value.
  EXPECT_FALSE(spin->findChild<QLineEdit*>()->isEnabled());
  EXPECT_EQ(DrainEvents(), std::vector<ToolkitEvent>{});
  toolkit_.EnableControl(ControlId{90}, true);
  QTest::keyClick(spin, Qt::Key_Up);
  // Once enabled again, the same key steps from 30 to 31.
  EXPECT_EQ(toolkit_.ControlText(ControlId{90}), "31");
}

TEST_F(ToolkitTest, TimerRaisesItsEventUntilItsWindowCloses) {
  ASSERT_TRUE(toolkit_.OpenWindow(kOtherWindow, {0, 0, 50, 50}, "Timed", {}));
  // The event names the window and the timer's number, 12.
  toolkit_.AddTimer(kOtherWindow, TimerId{12}, 5);
  EXPECT_EQ(toolkit_.WaitForEvent(), (ToolkitEvent{EventKind::kTimer, kOtherWindow, 12}));
  toolkit_.CloseWindow(kOtherWindow);
  // qWait runs Qt's event loop for 30 ms, long enough for several ticks; none may arrive after the
  // window closed.
  QTest::qWait(30);
  EXPECT_EQ(DrainEvents(), std::vector<ToolkitEvent>{});
}

TEST_F(ToolkitTest, ANumberOfNoControlOrOfTheWrongKindStopsADebugBuildAndDoesNothingElse) {
  // In the threadsafe style the child reruns the test up to the death statement, so the controls
  // made below exist there too.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  CreateOneOfEachKind();
  // In a Release build each does nothing, and the kinds keep their state.
  EXPECT_DEBUG_DEATH(toolkit_.SetControlValue(ControlId{13}, 5), "kind");         // a push button
  EXPECT_DEBUG_DEATH(toolkit_.SetControlText(ControlId{11}, "7"), "kind");        // a track bar
  EXPECT_DEBUG_DEATH(toolkit_.AppendListEntry(ControlId{12}, "Delta"), "kind");   // a spin box
  EXPECT_DEBUG_DEATH(toolkit_.SetControlText(ControlId{99}, "nothing"), "kind");  // no control
  // A debug build ran the statements only in children, and a Release build ran them and they did
  // nothing, so either way the old text and value remain.
  EXPECT_EQ(toolkit_.ControlText(ControlId{13}), "Push");
  EXPECT_EQ(toolkit_.ControlValue(ControlId{11}), 1);
}

TEST_F(ToolkitTest, WaitForEventBlocksUntilTheUserActs) {
  toolkit_.CreatePushButton(ControlId{13}, {0, 0, 50, 20}, "Later");
  // The click comes 20 ms later, while WaitForEvent runs Qt's event loop.
  QTimer::singleShot(
      20, [&] { QTest::mouseClick(ControlWidget(toolkit_, ControlId{13}), Qt::LeftButton); });
  EXPECT_EQ(toolkit_.WaitForEvent(), ControlEvent(13));
}

TEST_F(ToolkitTest, MessageBoxIsModalWithOneOkNoIconAndOwnedByTheMainWindow) {
  AnswerMessageBoxes();
  // "\r\n" comes out as "\n" in the box's text.
  toolkit_.ShowMessageBox("warning", "one\r\ntwo");
  EXPECT_EQ(shown_box_.title, "warning");
  EXPECT_EQ(shown_box_.text, "one\ntwo");
  EXPECT_EQ(shown_box_.icon, QMessageBox::NoIcon);
  EXPECT_EQ(shown_box_.buttons, 1);
  EXPECT_EQ(shown_box_.owner, WindowWidget(toolkit_, kWindow));
  EXPECT_EQ(DrainEvents(), std::vector<ToolkitEvent>{});
}

TEST_F(ToolkitTest, RequestCloseDismissesABoxThatIsUpAndRaisesTheCloseRequest) {
  // A zero-delay timer fires once the box's own loop is running, since ShowMessageBox blocks until
  // the box goes.
  QTimer::singleShot(0, [this] { toolkit_.RequestClose(kWindow); });
  // Should the request leave the box up, the test still ends.
  test_support::MessageBoxWatcher fallback([](QMessageBox& box) {
    // Static, so it starts at the first call; once 20 seconds have passed, the fallback clicks Ok.
    static QElapsedTimer up;
    if (!up.isValid()) up.start();
    if (up.elapsed() > 20'000) box.button(QMessageBox::Ok)->click();
  });
  toolkit_.ShowMessageBox("warning", "left open");
  EXPECT_EQ(DrainEvents(), (std::vector<ToolkitEvent>{{EventKind::kCloseRequest, kWindow, -1}}));
  EXPECT_TRUE(toolkit_.IsWindowOpen(kWindow)) << "the request closes nothing by itself";
}

TEST_F(ToolkitTest, TimerEventsGoToTheirHandlerWhileABoxIsUpAndToTheQueueOtherwise) {
  std::vector<ToolkitEvent> behind_the_box;
  // The handler receives timer events only while a box is up.
  toolkit_.HandleTimersWhileBoxIsUp([&](const ToolkitEvent& e) { behind_the_box.push_back(e); });
  toolkit_.AddTimer(kWindow, TimerId{12}, 5);
  test_support::MessageBoxWatcher answer([&](QMessageBox& box) {
    // The box stays up until at least three timer events have reached the handler behind it.
    if (behind_the_box.size() >= 3) box.button(QMessageBox::Ok)->click();
  });
  toolkit_.ShowMessageBox("warning", "timers go on");
  ASSERT_GE(behind_the_box.size(), 3u);
  for (const ToolkitEvent& event : behind_the_box) {
    EXPECT_EQ(event, (ToolkitEvent{EventKind::kTimer, kWindow, 12}));
  }
  const size_t handled = behind_the_box.size();
  // With the box gone, the next tick goes to the queue and the handler gets no more.
  EXPECT_EQ(toolkit_.WaitForEvent(), (ToolkitEvent{EventKind::kTimer, kWindow, 12}));
  EXPECT_EQ(behind_the_box.size(), handled);
}

// The words are the value and, for the desktop's bus, which hands on only
// numbers as values, the description as well.
TEST_F(ToolkitTest, TrackBarSaysItsPositionInWordsInItsTooltipAndToAScreenReader) {
  toolkit_.CreateTrackBar(ControlId{11}, {0, 30, 100, 30}, 1, 1000);
  toolkit_.SetControlValue(ControlId{11}, 441);
  // The describer turns a position into the words shown in the tooltip and given to the screen
  // reader.
  toolkit_.DescribeTrackBarPosition(ControlId{11},
                                    [](int32_t p) { return "at " + std::to_string(p); });
  QWidget* bar = ControlWidget(toolkit_, ControlId{11});
  QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(bar);
  ASSERT_NE(spoken, nullptr);
  ASSERT_NE(spoken->valueInterface(), nullptr);
  EXPECT_EQ(spoken->role(), QAccessible::Slider);
  const struct {
    const char* name;
    std::function<void()> move;
    const char* words;
    bool raises;  // the user's moves raise their event as before, the program's none
  } moves[] = {
      {"as described", [] {}, "at 441", false},
      {"set by the program", [&] { toolkit_.SetControlValue(ControlId{11}, 7); }, "at 7", false},
      {"a step right", [&] { QTest::keyClick(bar, Qt::Key_Right); }, "at 8", true},
      {"to the end", [&] { QTest::keyClick(bar, Qt::Key_End); }, "at 1000", true},
      {"by a screen reader", [&] { spoken->valueInterface()->setCurrentValue(500); }, "at 500",
       true},
  };
  for (const auto& move : moves) {
    SCOPED_TRACE(move.name);
    move.move();
    EXPECT_EQ(bar->toolTip().toStdString(), move.words);
    EXPECT_EQ(spoken->text(QAccessible::Value).toStdString(), move.words);
    EXPECT_EQ(spoken->text(QAccessible::Description).toStdString(), move.words);
    EXPECT_EQ(DrainEvents().size(), move.raises ? 1u : 0u);
  }
  // The screen reader's move to 500 stuck, within the range 1 to 1000 given at creation.
  EXPECT_EQ(spoken->valueInterface()->currentValue().toInt(), 500);
  EXPECT_EQ(spoken->valueInterface()->minimumValue().toInt(), 1);
  EXPECT_EQ(spoken->valueInterface()->maximumValue().toInt(), 1000);
}

TEST_F(ToolkitTest, ReleasingEverythingDestroysWindowsPicturesAndFonts) {
  ASSERT_TRUE(toolkit_.LoadPicture(PictureId{60}, Bytes(IconFile(HalfClearPicture()))));
  ASSERT_TRUE(toolkit_.LoadFont(FontId{10}, "Courier New", 9, false));
  ASSERT_TRUE(toolkit_.OpenWindow(kOtherWindow, {0, 0, 50, 50}, "Second", {}));
  QPointer<QWidget> first = WindowWidget(toolkit_, kWindow);
  QPointer<QWidget> second = WindowWidget(toolkit_, kOtherWindow);
  // Destroys every window, the fixture's kWindow included, with all pictures and fonts.
  toolkit_.ReleaseEverything();
  EXPECT_TRUE(first.isNull());
  EXPECT_TRUE(second.isNull());
  EXPECT_FALSE(toolkit_.IsPictureLoaded(PictureId{60}));
  EXPECT_FALSE(toolkit_.IsFontLoaded(FontId{10}));
  EXPECT_FALSE(toolkit_.IsWindowOpen(kWindow));
}

}  // namespace
}  // namespace lullbrook
