// Everything a person can do to the main window's controls with the keyboard
// and the mouse wheel, in any order, and anything they can type into the hour
// and minute fields: the program must take it all without ending, and after
// each gesture be in a state it allows.
#include <gtest/gtest.h>

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>
#include <algorithm>
#include <random>
#include <string>
#include <vector>

#include "app/numbering.h"
#include "app/program.h"
#include "rows/row_sliders.h"
#include "synth/sound_catalogue.h"
#include "tests/support/message_box_watcher.h"
#include "tests/support/settable_local_time.h"
#include "tests/support/signal_measures.h"
#include "ui/qt/widget_access.h"

namespace lullbrook {
namespace {

constexpr int32_t kRate = 44100;
// The mixer dithers its 16-bit output, so silence is a whisper of a bit or two.
constexpr int32_t kSilencePeak = 4;

// Every key that does something to one kind of control or another, and some
// that do nothing to any.
const Qt::Key kKeys[] = {Qt::Key_Down,      Qt::Key_Up,       Qt::Key_Left,  Qt::Key_Right,
                         Qt::Key_PageUp,    Qt::Key_PageDown, Qt::Key_Home,  Qt::Key_End,
                         Qt::Key_Space,     Qt::Key_Return,   Qt::Key_Enter, Qt::Key_Escape,
                         Qt::Key_Backspace, Qt::Key_Delete,   Qt::Key_A,     Qt::Key_7,
                         Qt::Key_Colon,     Qt::Key_Minus};

// Every control of the main window, in creation order, the captions included.
std::vector<ControlId> MainWindowControls() {
  std::vector<ControlId> controls;
  for (int32_t row = 1; row <= kRowCount; ++row) {
    controls.insert(controls.end(), {SoundChooser(row), PlayButton(row), StopButton(row),
                                     RateSlider(row), VolumeSlider(row)});
  }
  controls.insert(controls.end(),
                  {kRateLabel, kVolumeLabel, kHelpButton, kAlarmButton, kClockText, kSleepTimerSign,
                   kSnoozeSign, kHourSpin, kMinuteSpin, kHourLabel, kMinuteLabel, kTermsNotice});
  return controls;
}

void TurnWheel(QWidget* widget, int notches) {
  const QPointF centre = QRectF(widget->rect()).center();
  QWheelEvent wheel(centre, widget->mapToGlobal(centre), QPoint(), QPoint(0, 120 * notches),
                    Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
  QApplication::sendEvent(widget, &wheel);
}

// Answers every box that pops up with Escape, as an impatient user would.
class EscapeAnswerer {
 public:
  EscapeAnswerer()
      : watcher_([this](QMessageBox& box) {
          ++answered_;
          QTest::keyClick(&box, Qt::Key_Escape);
        }) {}
  int answered() const { return answered_; }

 private:
  int answered_ = 0;
  test_support::MessageBoxWatcher watcher_;
};

class UnrulyInputTest : public testing::Test {
 protected:
  void SetUp() override {
    // Noon: the alarm, if a key enables it for 06:30, waits for midnight.
    program_ = std::make_unique<Program>(
        toolkit_, Program::Dependencies{
                      .open_audio = [] { return AudioOutput::OpenLoopback(kRate); },
                      .open_address = [this](std::string_view a) { addresses_.emplace_back(a); },
                      .local_time = &noon_});
    ASSERT_TRUE(program_->StartUp());
    LearnFaces();
    // One step above the white noise, so that a Down meets the warning.
    for (int32_t row = 1; row <= kRowCount; ++row) {
      toolkit_.SetControlText(SoundChooser(row), "Generate Brownish/White Noise");
    }
  }

  void TearDown() override { program_->End(); }

  QWidget* Widget(ControlId number) { return ControlWidget(toolkit_, number); }

  // Hands every waiting event to the program, as its loop would; none of
  // them may end it.
  void HandleWaitingEvents() {
    while (auto event = toolkit_.TakeEventIfAny()) {
      ASSERT_TRUE(program_->HandleEvent(*event)) << "the program asked to end";
    }
  }

  // A key for the control, or for the list a chooser has dropped, which
  // takes every key while it is open.
  void Press(ControlId control, Qt::Key key) {
    QWidget* target = Widget(control);
    if (QWidget* list = QApplication::activePopupWidget()) {
      target = list->focusWidget() != nullptr ? list->focusWidget() : list;
    }
    QTest::keyClick(target, key);
    HandleWaitingEvents();
  }

  // Types into a field character by character, whatever the characters.
  void Type(QWidget* field, const QString& text) {
    for (QChar character : text) {
      if (character.unicode() < 128) {
        QTest::keyClick(field, static_cast<char>(character.unicode()));
      } else {
        QTest::sendKeyEvent(QTest::Click, field, Qt::Key_unknown, QString(character),
                            Qt::NoModifier);
      }
    }
  }

  void Wheel(ControlId control, int notches) {
    TurnWheel(Widget(control), notches);
    HandleWaitingEvents();
  }

  // What the program allows: the main window stays; each row is Playing (its
  // slot sounding, PLAYING shown) or Stopped (its slot empty, PLAY shown),
  // with an entry of the catalogue and its sliders in range; the alarm shows
  // one of its three texts, with the fields disabled unless it is off and
  // their numbers in range; with no row playing, the mixer is silent.
  void ExpectAnAllowedState() {
    ASSERT_TRUE(toolkit_.IsWindowOpen(kMainWindow));
    bool any_playing = false;
    for (int32_t row = 1; row <= kRowCount; ++row) {
      SCOPED_TRACE("row " + std::to_string(row));
      const bool playing = program_->rows()->RowPlaying(row);
      any_playing |= playing;
      EXPECT_EQ(program_->audio()->IsSlotPlaying(SlotOfRow(row)), playing);
      EXPECT_EQ(program_->audio()->IsSlotLoaded(SlotOfRow(row)), playing);
      EXPECT_EQ(FaceOf(PlayButton(row)), playing ? playing_face_ : play_face_);
      EXPECT_NE(FindCatalogueEntry(toolkit_.ControlText(SoundChooser(row))), nullptr);
      EXPECT_GE(toolkit_.ControlValue(RateSlider(row)), kRateMinimum);
      EXPECT_LE(toolkit_.ControlValue(RateSlider(row)), kRateMaximum);
      EXPECT_GE(toolkit_.ControlValue(VolumeSlider(row)), kVolumeMinimum);
      EXPECT_LE(toolkit_.ControlValue(VolumeSlider(row)), kVolumeMaximum);
    }
    const std::string alarm = toolkit_.ControlText(kAlarmButton);
    EXPECT_TRUE(alarm == "Enable Alarm" || alarm == "Disable Alarm") << alarm;
    for (ControlId spin : {kHourSpin, kMinuteSpin}) {
      EXPECT_EQ(Widget(spin)->isEnabled(), alarm == "Enable Alarm");
      const int32_t value = toolkit_.ControlValue(spin);
      EXPECT_GE(value, 0);
      EXPECT_LE(value, spin == kHourSpin ? 23 : 59);
    }
    EXPECT_FALSE(program_->audio()->IsSlotLoaded(kAlarmSound)) << "it is noon; nothing rings";
    if (!any_playing) {
      EXPECT_LE(test_support::PeakOf(Render(0.05)), kSilencePeak);
    }
  }

  // The next stretch of the mixer's output, left channel.
  std::vector<int16_t> Render(double seconds) {
    std::vector<int16_t> frames(2 * static_cast<size_t>(seconds * kRate));
    program_->audio()->Render(frames);
    return test_support::ChannelOf(frames, 0);
  }

  QImage FaceOf(ControlId button) {
    return qobject_cast<QPushButton*>(Widget(button))->icon().pixmap(82, 23).toImage();
  }

  // The two faces of a PLAY button, taken from row 1 before any gesture.
  void LearnFaces() {
    play_face_ = FaceOf(PlayButton(1));
    toolkit_.SetButtonPicture(PlayButton(1), kPlayingImage);
    playing_face_ = FaceOf(PlayButton(1));
    toolkit_.SetButtonPicture(PlayButton(1), kPlayImage);
    ASSERT_NE(play_face_, playing_face_);
  }

  SettableLocalTime noon_{{12, 0, 0}};
  Toolkit toolkit_;
  std::unique_ptr<Program> program_;
  EscapeAnswerer answerer_;
  std::vector<std::string> addresses_;
  QImage play_face_;
  QImage playing_face_;
};

TEST_F(UnrulyInputTest, EveryKeyAndTheWheelOnEveryControlLeaveAnAllowedState) {
  for (ControlId control : MainWindowControls()) {
    SCOPED_TRACE("control " + std::to_string(control.value));
    for (Qt::Key key : kKeys) Press(control, key);
    Wheel(control, 1);
    Wheel(control, -3);
    if (toolkit_.IsWindowOpen(kHelpWindow)) Press(kHelpButton, Qt::Key_Space);
    ExpectAnAllowedState();
  }
  EXPECT_GT(answerer_.answered(), 0) << "the keys walked a chooser past the white noise";
}

// The same gestures on controls drawn at random (seeded, so a failure can be
// repeated), the state checked after each.
TEST_F(UnrulyInputTest, GesturesInRandomOrderLeaveAnAllowedStateAfterEach) {
  const std::vector<ControlId> controls = MainWindowControls();
  std::mt19937 pick(20240301);
  int steps_with_sound = 0;
  for (int step = 0; step < 1000; ++step) {
    const ControlId control = controls[pick() % controls.size()];
    const size_t gesture = pick() % (std::size(kKeys) + 2);
    SCOPED_TRACE("step " + std::to_string(step) + ", control " + std::to_string(control.value) +
                 ", gesture " + std::to_string(gesture));
    if (gesture < std::size(kKeys)) {
      Press(control, kKeys[gesture]);
    } else {
      Wheel(control, gesture == std::size(kKeys) ? 1 : -1);
    }
    if (toolkit_.IsWindowOpen(kHelpWindow)) Press(kHelpButton, Qt::Key_Space);
    ExpectAnAllowedState();
    if (HasFailure()) return;
    for (int32_t row = 1; row <= kRowCount; ++row) {
      steps_with_sound += program_->rows()->RowPlaying(row) ? 1 : 0;
    }
  }
  // The walk went where it matters: rows played, and the warning came up.
  EXPECT_GT(steps_with_sound, 0);
  EXPECT_GT(answerer_.answered(), 0);
}

// The Help window's text is read-only and its picture is a link, which opens
// the address only when clicked or pressed with Space, Return or Enter: other
// keys and the wheel change nothing and open nothing.
TEST_F(UnrulyInputTest, KeysAndTheWheelInTheHelpWindowChangeNothing) {
  Press(kHelpButton, Qt::Key_Space);
  ASSERT_TRUE(toolkit_.IsWindowOpen(kHelpWindow));
  const std::string text = toolkit_.ControlText(kHelpEditor);
  ASSERT_FALSE(text.empty());
  const Qt::Key kPressKeys[] = {Qt::Key_Space, Qt::Key_Return, Qt::Key_Enter};
  for (ControlId control : {kHelpEditor, kAboutPicture}) {
    SCOPED_TRACE("control " + std::to_string(control.value));
    for (Qt::Key key : kKeys) {
      const bool presses = std::ranges::find(kPressKeys, key) != std::end(kPressKeys);
      // Escape is the window's close box, below.
      if (key != Qt::Key_Escape && !(control == kAboutPicture && presses)) Press(control, key);
    }
    Wheel(control, -3);
    Wheel(control, 1);
  }
  EXPECT_TRUE(toolkit_.IsWindowOpen(kHelpWindow));
  EXPECT_EQ(toolkit_.ControlText(kHelpEditor), text);
  EXPECT_TRUE(addresses_.empty());
  for (Qt::Key key : kPressKeys) Press(kAboutPicture, key);
  EXPECT_EQ(addresses_.size(), std::size(kPressKeys));
  ExpectAnAllowedState();
  Press(kHelpEditor, Qt::Key_Escape);
  EXPECT_FALSE(toolkit_.IsWindowOpen(kHelpWindow)) << "Escape closes it as its close box does";
  ExpectAnAllowedState();
}

// Whatever is typed, a field shows a number in its range, in plain decimal,
// once the click on "Enable Alarm" has taken the focus from it; the alarm is
// then set, and the next click turns it off again.
TEST_F(UnrulyInputTest, AnyTypedTextEndsAsANumberInRangeWhenTheAlarmIsEnabled) {
  const QRegularExpression plain_decimal("^(0|[1-9][0-9]?)$");
  const char* typed[] = {"abc",   "99999999999999999999",
                         "12:34", "::",
                         "-5",    "+",
                         "1e3",   "0x1F",
                         " 7 ",   "0007",
                         "٣",     "１２",
                         "23.5",  "2147483648"};
  for (const char* text : typed) {
    SCOPED_TRACE(text);
    for (ControlId spin : {kHourSpin, kMinuteSpin}) {
      auto* field = qobject_cast<QSpinBox*>(Widget(spin));
      field->setFocus();
      field->selectAll();
      Type(field, QString::fromUtf8(text));
    }
    HandleWaitingEvents();
    QTest::mouseClick(Widget(kAlarmButton), Qt::LeftButton);
    HandleWaitingEvents();
    EXPECT_EQ(toolkit_.ControlText(kAlarmButton), "Disable Alarm");
    for (ControlId spin : {kHourSpin, kMinuteSpin}) {
      const QString shown = QString::fromStdString(toolkit_.ControlText(spin));
      EXPECT_TRUE(plain_decimal.match(shown).hasMatch()) << shown.toStdString();
      EXPECT_EQ(shown.toInt(), toolkit_.ControlValue(spin));
    }
    QTest::mouseClick(Widget(kAlarmButton), Qt::LeftButton);
    HandleWaitingEvents();
    EXPECT_EQ(toolkit_.ControlText(kAlarmButton), "Enable Alarm");
  }
}

}  // namespace
}  // namespace lullbrook
