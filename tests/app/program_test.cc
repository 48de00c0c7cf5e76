/*
 * Drives the whole program through its real widgets and a loopback mixer, checking layout,
 * playback, sliders, the white noise warning, focus order, desktop keys and the ending. Each
 * ProgramTest builds a Program in SetUp that plays into a loopback output at kRate and records
 * addresses instead of opening them, then starts it up and installs a MessageBoxAnswerer. A
 * gesture goes to a widget through QTest, and HandleWaitingEvents then hands whatever the toolkit
 * queued to Program::HandleEvent, so the program reacts as its own loop would. Listen renders the
 * mixer after each change, and the signal measures judge its tone and loudness. A last test runs a
 * Program whose audio opener yields nothing.
 */
#include "app/program.h"

#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QComboBox>
#include <QKeyEvent>
#include <QLabel>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QSlider>
#include <QSpinBox>
#include <QTest>
#include <QTimer>
#include <functional>
#include <string>
#include <vector>

#include "app/numbering.h"
#include "assets/picture_files.h"
#include "rows/row_sliders.h"
#include "tests/support/message_box_watcher.h"
#include "tests/support/qt_bytes.h"
#include "tests/support/signal_measures.h"
#include "ui/qt/widget_access.h"

namespace lullbrook {
namespace {

using test_support::QtBytes;

using test_support::AmplitudeAt;
using test_support::FrequencyOf;
using test_support::PeakOf;

// Sample rate of the loopback output. A rate slider's value times 100 is the samples per second a
// row plays at, so the starting 441 plays a sound unchanged at this rate.
constexpr int32_t kRate = 44100;
// The mixer dithers its 16-bit output, so silence is a whisper of a bit or two.
constexpr int32_t kSilencePeak = 4;
// Choose finds entries by exact text, so these strings must match the chooser's items character
// for character.
constexpr const char* kSine440 = "Generate 440Hz Sine Wave";
constexpr const char* kSine432 = "Generate 432Hz Sine Wave";
constexpr const char* kSine46 = "Generate 46Hz Sine Wave";
constexpr const char* kWhiteNoise = "Generate Absolute Random White Noise";

// Decodes a picture's bytes as ICO and brings it to ARGB32, so comparing it with a button's icon
// compares pixels in one format.
QImage DecodedPicture(PictureName name) {
  return QImage::fromData(QtBytes(PictureFileBytes(name)), "ICO")
      .convertToFormat(QImage::Format_ARGB32);
}

// A box that pops up while a handler runs is answered by this watcher, as a
// user would: it notes what the box said and what the window showed behind
// it, then presses OK.
class MessageBoxAnswerer {
 public:
  // One record per box the answerer has seen, in the order they came.
  struct Seen {
    QString title;
    QString text;
    QMessageBox::Icon icon;
    // The number of buttons on the box; the warning test expects 1, just OK.
    qsizetype buttons;
    int rate_behind;  // row 3's rate slider while the box was up
  };

  // The callback keeps references to this answerer and to the toolkit, so both must outlive the
  // watcher; the fixture declares answerer_ last, so it goes first.
  explicit MessageBoxAnswerer(Toolkit& toolkit)
      : watcher_([this, &toolkit](QMessageBox& box) {
          // Row 3's rate slider is read while the box is still up, so a test can tell whether the
          // rate was reset before the warning appeared.
          seen_.push_back({box.windowTitle(), box.text(), box.icon(), box.buttons().size(),
                           toolkit.ControlValue(RateSlider(3))});
          // Pressing OK lets the handler that raised the box go on.
          box.button(QMessageBox::Ok)->click();
        }) {}

  const std::vector<Seen>& seen() const { return seen_; }

 private:
  // Declared before watcher_, so the vector already exists when the watcher is built and still
  // exists until the watcher is gone.
  std::vector<Seen> seen_;
  test_support::MessageBoxWatcher watcher_;
};

class ProgramTest : public testing::Test {
 protected:
  void SetUp() override {
    // Each test gets a fresh program; opened addresses land in addresses_ instead of leaving the
    // test.
    program_ = std::make_unique<Program>(
        toolkit_, Program::Dependencies{
                      .open_audio = [] { return AudioOutput::OpenLoopback(kRate); },
                      .open_address = [this](std::string_view a) { addresses_.emplace_back(a); }});
    ASSERT_TRUE(program_->StartUp());
    ASSERT_NE(program_->audio(), nullptr);
    // Made after StartUp, so it answers only boxes that come from a test's gestures.
    answerer_ = std::make_unique<MessageBoxAnswerer>(toolkit_);
  }

  void TearDown() override { program_->End(); }

  // Hands every waiting event to the program, as its loop would; false when
  // one of them asked the program to end.
  bool HandleWaitingEvents() {
    // The &= keeps a false once any event has asked to end, yet the loop still drains the whole
    // queue.
    bool going_on = true;
    while (auto event = toolkit_.TakeEventIfAny()) going_on &= program_->HandleEvent(*event);
    return going_on;
  }

  QWidget* Widget(ControlId number) { return ControlWidget(toolkit_, number); }

  void Click(ControlId control) {
    QTest::mouseClick(Widget(control), Qt::LeftButton);
    // The program acts only on queued events, so every gesture is followed by handing them over.
    HandleWaitingEvents();
  }

  void Key(ControlId control, Qt::Key key) {
    QTest::keyClick(Widget(control), key);
    HandleWaitingEvents();
  }

  // Picks an entry in a chooser the way a user does with the keyboard, one
  // arrow step at a time, each step handled as it happens.
  void Choose(int32_t row, const char* entry) {
    // One Down or Up per step, each handled at once. Reaching kSine46 at index 6 from index 0
    // takes six Downs, and every entry passed is a real selection.
    auto* chooser = qobject_cast<QComboBox*>(Widget(SoundChooser(row)));
    const int target = chooser->findText(entry);
    ASSERT_GE(target, 0) << entry;
    while (chooser->currentIndex() != target) {
      Key(SoundChooser(row), chooser->currentIndex() < target ? Qt::Key_Down : Qt::Key_Up);
    }
  }

  // The mixer's output a moment after the last change, left channel.
  std::vector<int16_t> Listen(double seconds = 0.5) {
    // 2048 stereo frames are rendered and thrown away, so the change has settled before anything
    // is measured.
    std::vector<int16_t> settle(2 * 2048);
    program_->audio()->Render(settle);
    // Half a second is 22050 frames, which is 44100 interleaved values; ChannelOf keeps the left
    // one of each pair.
    std::vector<int16_t> frames(2 * static_cast<size_t>(seconds * kRate));
    program_->audio()->Render(frames);
    return test_support::ChannelOf(frames, 0);
  }

  // Renders the icon at the picture's own size and needs an exact pixel match.
  bool ShowsPicture(ControlId button, PictureName picture) {
    auto* face = qobject_cast<QPushButton*>(Widget(button));
    const QImage expected = DecodedPicture(picture);
    return face->icon().pixmap(expected.size()).toImage().convertToFormat(QImage::Format_ARGB32) ==
           expected;
  }

  // Three views of the row must agree: the row model, the row's mixer slot, and the PLAY button's
  // face.
  void ExpectStopped(int32_t row) {
    EXPECT_FALSE(program_->rows()->RowPlaying(row)) << "row " << row;
    EXPECT_FALSE(program_->audio()->IsSlotLoaded(SlotOfRow(row))) << "row " << row;
    EXPECT_TRUE(ShowsPicture(PlayButton(row), PictureName::kPlayImage)) << "row " << row;
  }

  void ExpectPlaying(int32_t row) {
    EXPECT_TRUE(program_->rows()->RowPlaying(row)) << "row " << row;
    EXPECT_TRUE(program_->audio()->IsSlotPlaying(SlotOfRow(row))) << "row " << row;
    EXPECT_TRUE(ShowsPicture(PlayButton(row), PictureName::kPlayingImage)) << "row " << row;
  }

  // toolkit_ comes first, so it is built before program_ and destroyed after it.
  Toolkit toolkit_;
  std::vector<std::string> addresses_;
  std::unique_ptr<Program> program_;
  // Keyboard choices may pass the white noise entry and meet its warning.
  std::unique_ptr<MessageBoxAnswerer> answerer_;
};

TEST_F(ProgramTest, StartUpPutsEveryControlInItsPlaceWithItsFirstState) {
  QWidget* window = WindowWidget(toolkit_, kMainWindow);
  ASSERT_NE(window, nullptr);
  EXPECT_EQ(window->windowTitle(), "Lullbrook Compact");
  EXPECT_EQ(window->size(), QSize(590, 314));
  // Equal minimum and maximum sizes mean the window cannot be resized.
  EXPECT_EQ(window->minimumSize(), window->maximumSize());
  EXPECT_TRUE(window->windowFlags() & Qt::WindowMinimizeButtonHint);
  EXPECT_FALSE(window->windowFlags() & Qt::WindowMaximizeButtonHint);

  struct Placed {
    ControlId number;
    const char* kind;
    QRect box;
  };
  std::vector<Placed> table;
  for (int32_t row = 1; row <= kRowCount; ++row) {
    // Each row is 36 pixels high. With five rows the fifth starts at 144, which is why the lower
    // controls begin at 180.
    const int y = (row - 1) * 36;
    table.push_back({SoundChooser(row), "QComboBox", {0, y, 230, 36}});
    table.push_back({PlayButton(row), "QPushButton", {230, y, 100, 36}});
    table.push_back({StopButton(row), "QPushButton", {330, y, 100, 36}});
    // The rate slider starts at 431, one pixel past the stop button's right edge at 430.
    table.push_back({RateSlider(row), "QSlider", {431, y, 80, 36}});
    table.push_back({VolumeSlider(row), "QSlider", {511, y, 80, 36}});
  }
  const std::vector<Placed> lower = {
      {kRateLabel, "QLabel", {431, 180, 80, 36}},
      {kVolumeLabel, "QLabel", {511, 180, 80, 36}},
      {kHelpButton, "QPushButton", {295, 252, 295, 36}},
      {kAlarmButton, "QPushButton", {0, 252, 295, 36}},
      {kClockText, "QLabel", {215, 180, 215, 72}},
      {kSleepTimerSign, "QLabel", {431, 216, 160, 36}},  // hidden until a sleep timer runs
      {kSnoozeSign, "QLabel", {215, 224, 215, 36}},      // hidden until the alarm is snoozed
      {kHourSpin, "QSpinBox", {0, 180, 107, 36}},
      {kMinuteSpin, "QSpinBox", {107, 180, 107, 36}},
      {kHourLabel, "QLabel", {0, 216, 107, 36}},
      {kMinuteLabel, "QLabel", {107, 216, 107, 36}},
      {kTermsNotice, "QLabel", {0, 295, 590, 25}},
  };
  table.insert(table.end(), lower.begin(), lower.end());
  for (const Placed& placed : table) {
    QWidget* widget = Widget(placed.number);
    ASSERT_NE(widget, nullptr) << "control " << placed.number;
    EXPECT_TRUE(widget->inherits(placed.kind)) << "control " << placed.number;
    EXPECT_EQ(widget->geometry(), placed.box) << "control " << placed.number;
  }

  for (int32_t row = 1; row <= kRowCount; ++row) {
    auto* chooser = qobject_cast<QComboBox*>(Widget(SoundChooser(row)));
    // Seven entries: the first, Brown Noise, is selected, and the last, at index 6, is the 46 Hz
    // sine.
    ASSERT_EQ(chooser->count(), 7);
    EXPECT_EQ(chooser->currentIndex(), 0);
    EXPECT_EQ(toolkit_.ControlText(SoundChooser(row)), "Generate Brown Noise");
    EXPECT_EQ(chooser->itemText(6), kSine46);
    EXPECT_EQ(toolkit_.ControlValue(RateSlider(row)), 441);
    EXPECT_EQ(toolkit_.ControlValue(VolumeSlider(row)), 100);
    EXPECT_EQ(qobject_cast<QSlider*>(Widget(RateSlider(row)))->maximum(), 1000);
    EXPECT_EQ(qobject_cast<QSlider*>(Widget(VolumeSlider(row)))->minimum(), 1);
    EXPECT_TRUE(ShowsPicture(StopButton(row), PictureName::kStopImage));
    ExpectStopped(row);
  }
  EXPECT_EQ(toolkit_.ControlText(kHourSpin), "6");
  EXPECT_EQ(toolkit_.ControlText(kMinuteSpin), "30");
  EXPECT_EQ(toolkit_.ControlText(kAlarmButton), "Enable Alarm");
  EXPECT_EQ(toolkit_.ControlText(kHelpButton), "Help/About ");
  EXPECT_EQ(toolkit_.ControlText(kRateLabel), "RATE");
  EXPECT_EQ(toolkit_.ControlText(kVolumeLabel), "VOLUME");
  EXPECT_EQ(toolkit_.ControlText(kHourLabel), "HOUR");
  EXPECT_EQ(toolkit_.ControlText(kMinuteLabel), "MINUTE");
  // The clock must show a 24-hour time as HH:MM:SS.
  EXPECT_TRUE(QRegularExpression("^([01][0-9]|2[0-3]):[0-5][0-9]:[0-5][0-9]$")
                  .match(QString::fromStdString(toolkit_.ControlText(kClockText)))
                  .hasMatch());
  EXPECT_NE(toolkit_.ControlText(kTermsNotice).find("Help/About"), std::string::npos);

  const QFont clock = Widget(kClockText)->font();
  EXPECT_EQ(clock.family(), "Courier New");
  EXPECT_EQ(clock.pointSize(), 24);
  EXPECT_TRUE(clock.bold());
  EXPECT_EQ(Widget(kTermsNotice)->font().family(), "Lucida Console");
  EXPECT_EQ(Widget(kTermsNotice)->font().pointSize(), 9);
  // The hour label keeps the application's default font for its kind of widget.
  EXPECT_EQ(Widget(kHourLabel)->font(), QApplication::font(Widget(kHourLabel)));

  // The program's own selections and positions raised nothing: at most the
  // clock's timer is waiting.
  while (auto event = toolkit_.TakeEventIfAny()) EXPECT_EQ(event->kind, EventKind::kTimer);
}

// PLAY on a playing row keeps one sound going, and STOP on a stopped row leaves it stopped and
// silent.
TEST_F(ProgramTest, PlayPlayAgainStopAndStopAgainOnARow) {
  Choose(1, kSine440);
  Click(PlayButton(1));
  ExpectPlaying(1);
  EXPECT_NEAR(FrequencyOf(Listen(), kRate), 440.0, 0.5);

  Click(PlayButton(1));
  ExpectPlaying(1);
  EXPECT_NEAR(FrequencyOf(Listen(), kRate), 440.0, 0.5);

  Click(StopButton(1));
  ExpectStopped(1);
  EXPECT_LE(PeakOf(Listen()), kSilencePeak);

  Click(StopButton(1));
  ExpectStopped(1);
  EXPECT_LE(PeakOf(Listen()), kSilencePeak);
}

TEST_F(ProgramTest, RateAndVolumeActAtOnceOnAPlayingRowAndWaitOnAStoppedOne) {
  Choose(1, kSine440);
  Click(PlayButton(1));
  const double full = AmplitudeAt(Listen(), 440.0, kRate);
  ASSERT_GT(full, 1000.0);

  // PageDown moves 10 steps, from 441 to 431. The sound is then played at 43100 samples per second
  // into a 44100 output, so 440 Hz is heard at about 430.0 Hz.
  Key(RateSlider(1), Qt::Key_PageDown);  // 431: 43100 samples per second
  EXPECT_EQ(toolkit_.ControlValue(RateSlider(1)), 431);
  EXPECT_NEAR(FrequencyOf(Listen(), kRate), 440.0 * 43100 / 44100, 0.5);
  // At 100000 samples per second the tone is about 997.7 Hz; the wider tolerance allows for that
  // higher pitch.
  Key(RateSlider(1), Qt::Key_End);  // 1000: 100000 samples per second
  EXPECT_NEAR(FrequencyOf(Listen(), kRate), 440.0 * 100000 / 44100, 1.0);
  EXPECT_TRUE(program_->rows()->RowPlaying(1));

  Key(VolumeSlider(1), Qt::Key_Home);  // 1: 40 dB down, not silent
  // A trip to the bottom and back ends at 1000 again, so the tone below is still measured at
  // 440*100000/44100.
  Key(RateSlider(1), Qt::Key_Home);
  Key(RateSlider(1), Qt::Key_End);
  const double quiet = AmplitudeAt(Listen(), 440.0 * 100000 / 44100, kRate);
  // A volume of 1 against the 100 used for full must give about a hundredth of the amplitude,
  // within 0.002.
  EXPECT_NEAR(quiet / full, 0.01, 0.002);

  // A stopped row makes no sound when moved; its next PLAY takes the positions.
  Choose(2, kSine440);
  Key(RateSlider(2), Qt::Key_PageUp);      // 451
  Key(VolumeSlider(2), Qt::Key_PageDown);  // 90
  // With row 1 stopped the output must be silent, which shows that moving row 2's sliders started
  // nothing.
  Click(StopButton(1));
  EXPECT_LE(PeakOf(Listen()), kSilencePeak);
  Click(PlayButton(2));
  const std::vector<int16_t> heard = Listen();
  // 440*45100/44100 is about 449.98 Hz, which is why the amplitude below is read at 450.
  EXPECT_NEAR(FrequencyOf(heard, kRate), 440.0 * 45100 / 44100, 0.5);
  // Volume 90 must give 0.9 of the full amplitude, within 0.02.
  EXPECT_NEAR(AmplitudeAt(heard, 450.0, kRate) / full, 0.9, 0.02);
}

TEST_F(ProgramTest, ChangingTheChoiceWhilePlayingResetsTheRateButNotTheSound) {
  Choose(2, kSine440);
  Key(RateSlider(2), Qt::Key_PageUp);  // 451
  Click(PlayButton(2));
  EXPECT_NEAR(FrequencyOf(Listen(), kRate), 450.0, 0.5);

  Choose(2, kSine432);
  // The new choice puts the rate back to 441 at once, while the old sound keeps playing at 451
  // until the next PLAY.
  EXPECT_EQ(toolkit_.ControlValue(RateSlider(2)), 441);
  ExpectPlaying(2);
  EXPECT_NEAR(FrequencyOf(Listen(), kRate), 450.0, 0.5) << "the old sound at its old rate";

  // PLAY loads the newly chosen 432 Hz sine at the reset rate.
  Click(PlayButton(2));
  EXPECT_NEAR(FrequencyOf(Listen(), kRate), 432.0, 0.5);
}

TEST_F(ProgramTest, ChoosingPureWhiteNoiseWarnsEachTimeAfterTheRateIsReset) {
  const MessageBoxAnswerer& answerer = *answerer_;
  // The rate is moved off 441 first, so rate_behind can show that the reset came before the box.
  Key(RateSlider(3), Qt::Key_PageUp);
  Choose(3, kWhiteNoise);
  ASSERT_EQ(answerer.seen().size(), 1u);
  const MessageBoxAnswerer::Seen& box = answerer.seen().front();
  EXPECT_EQ(box.title, "warning");
  EXPECT_EQ(box.text,
            "Pure random white noise is about the\nmost strain you can put on speakers\n"
            "and is about the quickest wear you can\npossibly apply. Proceed with caution.");
  EXPECT_EQ(box.icon, QMessageBox::NoIcon);
  EXPECT_EQ(box.buttons, 1);
  EXPECT_EQ(box.rate_behind, 441);
  // Choosing the white noise warns but starts nothing.
  ExpectStopped(3);
  EXPECT_LE(PeakOf(Listen(0.1)), kSilencePeak);

  Choose(3, kSine440);
  // Leaving the white noise raises no box, yet coming back to it warns again.
  EXPECT_EQ(answerer.seen().size(), 1u) << "another entry warns of nothing";
  Choose(3, kWhiteNoise);
  EXPECT_EQ(answerer.seen().size(), 2u);

  Click(PlayButton(3));
  ExpectPlaying(3);
  // Once playing, white noise must have peaks well above the silence threshold.
  EXPECT_GT(PeakOf(Listen(0.1)), 10000);
}

TEST_F(ProgramTest, FiveRowsSoundTogetherEachInItsOwnSlot) {
  const char* entries[] = {kSine440, kSine432, kSine46, "Generate Brown Noise (Bassy)",
                           "Generate Brown Noise"};
  for (int32_t row = 1; row <= kRowCount; ++row) {
    Choose(row, entries[row - 1]);
    // PageDown lowers each volume to 90.
    Key(VolumeSlider(row), Qt::Key_PageDown);  // 90, so the mix has room
    Click(PlayButton(row));
  }
  for (int32_t row = 1; row <= kRowCount; ++row) ExpectPlaying(row);
  const std::vector<int16_t> mix = Listen(1.0);
  for (double tone : {440.0, 432.0, 46.0}) {
    // Each tone must stand more than five times above the level 13 Hz away, so it shows as a
    // distinct peak in the mix.
    EXPECT_GT(AmplitudeAt(mix, tone, kRate), 5 * AmplitudeAt(mix, tone + 13.0, kRate))
        << tone << " Hz";
  }

  // Stopping row 4 must leave the other four rows sounding.
  Click(StopButton(4));
  ExpectStopped(4);
  for (int32_t row : {1, 2, 3, 5}) ExpectPlaying(row);
}

TEST_F(ProgramTest, TabVisitsTheControlsInCreationOrderAndShiftTabGoesBack) {
  QWidget* window = WindowWidget(toolkit_, kMainWindow);
  // Tab moves focus only in an active window, so the test waits until the window is active.
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window));
  std::vector<ControlId> expected;
  for (int32_t row = 1; row <= kRowCount; ++row) {
    expected.insert(expected.end(), {SoundChooser(row), PlayButton(row), StopButton(row),
                                     RateSlider(row), VolumeSlider(row)});
  }
  // The labels, the clock and the two signs are not in the Tab order.
  expected.insert(expected.end(), {kHelpButton, kAlarmButton, kHourSpin, kMinuteSpin});

  // Focus may land on a child of a control, which isAncestorOf still counts; ControlId{-1} marks
  // focus outside every expected control.
  auto focused = [&] {
    for (ControlId number : expected) {
      QWidget* widget = Widget(number);
      if (widget == QApplication::focusWidget() ||
          widget->isAncestorOf(QApplication::focusWidget()))
        return number;
    }
    return ControlId{-1};
  };
  toolkit_.FocusControl(expected.front());
  std::vector<ControlId> visited{focused()};
  // One Tab per control, so the last Tab wraps from kMinuteSpin back to the first chooser.
  for (size_t step = 1; step <= expected.size(); ++step) {
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
    visited.push_back(focused());
  }
  std::vector<ControlId> round = expected;
  round.push_back(expected.front());
  EXPECT_EQ(visited, round);

  // Two Backtabs from the first chooser go back round the end, to the minute field and then the
  // hour field.
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
  EXPECT_EQ(focused(), kMinuteSpin);
  QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
  EXPECT_EQ(focused(), kHourSpin);
  // Moving focus queued nothing that starts a sound.
  HandleWaitingEvents();
  for (int32_t row = 1; row <= kRowCount; ++row) ExpectStopped(row);
}

TEST_F(ProgramTest, SpinBoxesLabelsAndTheClockStartNothing) {
  Key(kHourSpin, Qt::Key_Up);
  // Typing into the minute field changes the field only; the alarm button must still read Enable
  // Alarm.
  QTest::keyClicks(Widget(kMinuteSpin), "5");
  HandleWaitingEvents();
  for (ControlId number : {kClockText, kTermsNotice, kRateLabel, kHourLabel}) {
    // Clicks on the clock, the notice and two labels, which the program must ignore.
    QTest::mouseClick(Widget(number), Qt::LeftButton);
  }
  HandleWaitingEvents();
  for (int32_t row = 1; row <= kRowCount; ++row) ExpectStopped(row);
  EXPECT_EQ(toolkit_.ControlText(kAlarmButton), "Enable Alarm");
  EXPECT_FALSE(toolkit_.IsWindowOpen(kHelpWindow));
}

TEST_F(ProgramTest, HelpButtonAndHelpWindowsCloseBoxToggleTheHelpWindow) {
  Click(kHelpButton);
  ASSERT_TRUE(toolkit_.IsWindowOpen(kHelpWindow));
  // The close box only queues a request; the Help window closes when the program handles it.
  WindowWidget(toolkit_, kHelpWindow)->close();
  HandleWaitingEvents();
  EXPECT_FALSE(toolkit_.IsWindowOpen(kHelpWindow));
  Click(kHelpButton);
  EXPECT_TRUE(toolkit_.IsWindowOpen(kHelpWindow));
  // A second click on the button closes the window it opened.
  Click(kHelpButton);
  EXPECT_FALSE(toolkit_.IsWindowOpen(kHelpWindow));
  EXPECT_TRUE(toolkit_.IsWindowOpen(kMainWindow));
}

// Keys of the desktop's habits go through the same events as the mouse: F1
// is HelpButton, Escape and Ctrl+W the Help window's close box, and Ctrl+Q
// MainWindow's close box from either window.
TEST_F(ProgramTest, DesktopKeysActAsTheButtonsAndCloseBoxesTheyStandFor) {
  const struct {
    const char* name;
    WindowId window;  // where the key is typed
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
    bool help_open_after;
    bool program_ends;
  } steps[] = {
      {"F1 opens Help", kMainWindow, Qt::Key_F1, Qt::NoModifier, true, false},
      {"Escape closes Help", kHelpWindow, Qt::Key_Escape, Qt::NoModifier, false, false},
      {"F1 opens Help again", kMainWindow, Qt::Key_F1, Qt::NoModifier, true, false},
      {"Ctrl+W closes Help", kHelpWindow, Qt::Key_W, Qt::ControlModifier, false, false},
      {"F1 opens Help once more", kMainWindow, Qt::Key_F1, Qt::NoModifier, true, false},
      {"Ctrl+Q in Help ends the program", kHelpWindow, Qt::Key_Q, Qt::ControlModifier, true, true},
      {"Ctrl+Q in MainWindow ends the program", kMainWindow, Qt::Key_Q, Qt::ControlModifier, true,
       true},
      {"Escape in MainWindow closes nothing", kMainWindow, Qt::Key_Escape, Qt::NoModifier, true,
       false},
  };
  // The steps run in order and each starts from the state the one before left, so every Escape or
  // Ctrl+W finds Help open.
  for (const auto& step : steps) {
    SCOPED_TRACE(step.name);
    QWidget* window = WindowWidget(toolkit_, step.window);
    ASSERT_NE(window, nullptr);
    window->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(window));
    QWidget* focused = window->focusWidget();
    // The key goes to the focused widget of that window, or to the window itself when nothing in
    // it has focus.
    QTest::keyClick(focused != nullptr ? focused : window, step.key, step.modifiers);
    // HandleWaitingEvents returns false exactly when some event asked the program to end.
    EXPECT_EQ(HandleWaitingEvents(), !step.program_ends);
    EXPECT_EQ(toolkit_.IsWindowOpen(kHelpWindow), step.help_open_after);
    EXPECT_TRUE(toolkit_.IsWindowOpen(kMainWindow)) << "a close request closes nothing by itself";
  }
}

// Return and Enter press the focused button, as Space and the mouse do; a
// key held down presses it once.
TEST_F(ProgramTest, ReturnAndEnterPressTheFocusedButton) {
  Choose(1, kSine440);
  const struct {
    const char* name;
    ControlId button;
    Qt::Key key;
    // Tells whether the button's action has taken place.
    std::function<bool()> pressed;
  } cases[] = {
      {"Return on PLAY", PlayButton(1), Qt::Key_Return,
       [&] { return program_->rows()->RowPlaying(1); }},
      {"Enter on STOP", StopButton(1), Qt::Key_Enter,
       [&] { return !program_->rows()->RowPlaying(1); }},
      {"Return on Enable Alarm", kAlarmButton, Qt::Key_Return,
       [&] { return toolkit_.ControlText(kAlarmButton) != "Enable Alarm"; }},
      {"Enter on Help", kHelpButton, Qt::Key_Enter,
       [&] { return toolkit_.IsWindowOpen(kHelpWindow); }},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The button must hold focus, since the key is pressed on the focused button.
    toolkit_.FocusControl(c.button);
    // The keypad's Enter comes with the keypad modifier.
    const Qt::KeyboardModifiers modifiers =
        c.key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier;
    // A press marked as auto-repeated, as a key held down sends, must press nothing.
    QKeyEvent held(QEvent::KeyPress, c.key, modifiers, QString(), true);
    QApplication::sendEvent(Widget(c.button), &held);
    HandleWaitingEvents();
    EXPECT_FALSE(c.pressed()) << "a repeat of a key held down";
    // A fresh press and release must press the button.
    QTest::keyClick(Widget(c.button), c.key, modifiers);
    HandleWaitingEvents();
    EXPECT_TRUE(c.pressed());
  }
  // Clicks the alarm and help buttons once more, turning the alarm off and closing Help as earlier
  // tests show these buttons toggle.
  Click(kAlarmButton);
  Click(kHelpButton);
}

TEST_F(ProgramTest, ClosingMainWindowEndsTheLoopAndTheEndRemovesBothWindowsAndEverySound) {
  Choose(1, kSine440);
  Click(PlayButton(1));
  Click(kHelpButton);
  QPointer<QWidget> main_window = WindowWidget(toolkit_, kMainWindow);
  QPointer<QWidget> help_window = WindowWidget(toolkit_, kHelpWindow);
  ASSERT_FALSE(help_window.isNull());

  // The close comes from a timer, so it arrives while RunEventLoop is running.
  QTimer::singleShot(10, [&] { main_window->close(); });
  program_->RunEventLoop();  // returns only through the close request
  EXPECT_FALSE(main_window.isNull()) << "the request alone closes nothing";

  // QPointer goes null once its widget is deleted, so both being null shows End destroyed both
  // windows.
  program_->End();
  EXPECT_TRUE(main_window.isNull());
  EXPECT_TRUE(help_window.isNull());
  // End also releases the audio output.
  EXPECT_EQ(program_->audio(), nullptr);
}

TEST(ProgramWithoutSoundTest, ShowsTheErrorOverTheFullWindowAndEndsWithCodeZero) {
  Toolkit toolkit;
  // An empty pointer stands for a machine with no sound output.
  Program program(toolkit, {.open_audio = [] { return std::unique_ptr<AudioOutput>(); },
                            .open_address = [](std::string_view) {}});
  QString title, text;
  bool window_behind = false;
  // Noted here and checked after the run, so a box that never comes fails
  // the test instead of hanging it.
  const test_support::MessageBoxWatcher watcher([&](QMessageBox& box) {
    title = box.windowTitle();
    text = box.text();
    // When the box shows, the main window must be visible and built down to its terms notice.
    window_behind = WindowWidget(toolkit, kMainWindow)->isVisible() &&
                    ControlWidget(toolkit, kTermsNotice) != nullptr;
    box.button(QMessageBox::Ok)->click();
  });
  // The error is answered and Run returns 0 even without sound.
  EXPECT_EQ(program.Run(), 0);
  EXPECT_EQ(title, "Error");
  EXPECT_EQ(text, "No sound available");
  EXPECT_TRUE(window_behind);
  EXPECT_FALSE(toolkit.IsWindowOpen(kMainWindow));
}

}  // namespace
}  // namespace lullbrook
