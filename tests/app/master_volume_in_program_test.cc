#include <gtest/gtest.h>

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTest>
#include <QWheelEvent>
#include <QWidget>
#include <cmath>
#include <string>
#include <vector>

#include "app/numbering.h"
#include "app/program.h"
#include "audio/audio_output.h"
#include "ui/qt/widget_access.h"
#include "ui/toolkit.h"

namespace lullbrook {
namespace {

// The whole program on real offscreen widgets and the real mixer rendering
// into memory, without the desktop's buses: the master volume as a person
// sets it in the window, and as the media player's Volume sets it.
class MasterVolumeInProgramTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(program_.StartUp());
    window_ = WindowWidget(toolkit_, kMainWindow);
    caption_ = ControlWidget(toolkit_, kVolumeLabel);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(window_));
    window_->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window_));
  }

  void TearDown() override {
    if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
    program_.End();
  }

  double MasterVolume() const { return program_.rows()->MasterVolume(); }
  // What a screen reader says of the caption after its name.
  std::string SpokenDescription() const {
    return QAccessible::queryAccessibleInterface(caption_)
        ->text(QAccessible::Description)
        .toStdString();
  }
  void TurnWheel(int notches) {
    const QPointF centre = caption_->rect().center();
    QWheelEvent turn(centre, caption_->mapToGlobal(centre), QPoint(), QPoint(0, 120 * notches),
                     Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
    QApplication::sendEvent(caption_, &turn);
  }
  // A right click on the caption; the menu it opens.
  QMenu* OpenCaptionMenu() {
    const QPoint centre = caption_->rect().center();
    QContextMenuEvent right_click(QContextMenuEvent::Mouse, centre, caption_->mapToGlobal(centre));
    QApplication::sendEvent(caption_, &right_click);
    return qobject_cast<QMenu*>(QApplication::activePopupWidget());
  }

  Toolkit toolkit_;
  Program program_{toolkit_,
                   {.open_audio = [] { return AudioOutput::OpenLoopback(); },
                    .open_address = [](std::string_view) {}}};
  QWidget* window_ = nullptr;
  QWidget* caption_ = nullptr;
};

// Ctrl+Down and Ctrl+Up step the master volume by 5% wherever the focus is in
// the window, and the focused control keeps its own value; the caption says
// the level in its tooltip and to a screen reader, and stays where it is.
TEST_F(MasterVolumeInProgramTest, CtrlUpAndCtrlDownStepItFromEveryControl) {
  const QRect caption_box = caption_->geometry();
  EXPECT_EQ(MasterVolume(), 1.0);
  EXPECT_EQ(SpokenDescription(), "All sounds at 100%");
  const struct {
    const char* name;
    ControlId focused;
    bool holds_number;  // a slider or a spin box, else a control with a text
    Qt::Key key;
    double expected;
  } kSteps[] = {
      {"Ctrl+Down on row 1's VOLUME", VolumeSlider(1), true, Qt::Key_Down, 0.95},
      {"Ctrl+Down on row 1's RATE", RateSlider(1), true, Qt::Key_Down, 0.90},
      {"Ctrl+Down in HOUR", kHourSpin, true, Qt::Key_Down, 0.85},
      {"Ctrl+Up on row 2's sound", SoundChooser(2), false, Qt::Key_Up, 0.90},
      {"Ctrl+Up on row 3's PLAY", PlayButton(3), false, Qt::Key_Up, 0.95},
      {"Ctrl+Up on Help/About", kHelpButton, false, Qt::Key_Up, 1.0},
      {"Ctrl+Up at the top", kAlarmButton, false, Qt::Key_Up, 1.0},
  };
  for (const auto& step : kSteps) {
    SCOPED_TRACE(step.name);
    const auto state = [&] {
      return step.holds_number ? std::to_string(toolkit_.ControlValue(step.focused))
                               : toolkit_.ControlText(step.focused);
    };
    toolkit_.FocusControl(step.focused);
    const std::string before = state();
    QTest::keyClick(QApplication::focusWidget(), step.key, Qt::ControlModifier);
    EXPECT_DOUBLE_EQ(MasterVolume(), step.expected);
    const std::string words =
        "All sounds at " + std::to_string(std::lround(step.expected * 100)) + "%";
    EXPECT_EQ(SpokenDescription(), words);
    EXPECT_EQ(caption_->toolTip().toStdString(), words);
    EXPECT_EQ(state(), before) << "the focused control changed";
    EXPECT_FALSE(program_.rows()->AnyRowPlaying());
  }
  EXPECT_EQ(caption_->geometry(), caption_box);
  EXPECT_EQ(toolkit_.ControlText(kVolumeLabel), "VOLUME");
}

// The wheel over the caption steps it by 5% a notch, down to 0; the caption's
// menu offers 100% down to 0% in tens, checks the level in force, and sets
// the one chosen; the media player's Volume sets it too, and the window says
// that. The media player shows every level.
TEST_F(MasterVolumeInProgramTest, TheWheelTheMenuAndTheMediaPlayerSetItAlike) {
  TurnWheel(-3);
  EXPECT_DOUBLE_EQ(MasterVolume(), 0.85);
  TurnWheel(1);
  EXPECT_DOUBLE_EQ(MasterVolume(), 0.9);
  TurnWheel(-30);
  EXPECT_DOUBLE_EQ(MasterVolume(), 0.0);
  EXPECT_EQ(SpokenDescription(), "All sounds at 0%");

  QMenu* menu = OpenCaptionMenu();
  ASSERT_NE(menu, nullptr) << "no menu on the VOLUME caption";
  std::vector<std::string> texts, checked;
  for (QAction* action : menu->actions()) {
    texts.push_back(action->text().toStdString());
    if (action->isChecked()) checked.push_back(texts.back());
  }
  EXPECT_EQ(texts.size(), 11u);
  EXPECT_EQ(texts.front(), "All sounds at 100%");
  EXPECT_EQ(texts.back(), "All sounds at 0%");
  EXPECT_EQ(checked, std::vector<std::string>{"All sounds at 0%"});
  menu->actions()[7]->trigger();
  menu->close();
  EXPECT_DOUBLE_EQ(MasterVolume(), 0.3);
  EXPECT_EQ(SpokenDescription(), "All sounds at 30%");
  EXPECT_DOUBLE_EQ(program_.media_keys()->Player().volume, 0.3);

  program_.media_keys()->SetVolume(0.42);
  EXPECT_DOUBLE_EQ(MasterVolume(), 0.42);
  EXPECT_EQ(SpokenDescription(), "All sounds at 42%");
  EXPECT_DOUBLE_EQ(program_.media_keys()->Player().volume, 0.42);
}

}  // namespace
}  // namespace lullbrook
