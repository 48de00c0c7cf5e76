#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QTest>
#include <QWidget>
#include <string>
#include <vector>

#include "app/numbering.h"
#include "app/program.h"
#include "audio/audio_output.h"
#include "tests/support/settable_local_time.h"
#include "ui/qt/widget_access.h"
#include "ui/toolkit.h"

namespace lullbrook {
namespace {

// The whole program on a clock the test sets and the real mixer rendering
// into memory, without the desktop's buses: what the program would keep
// awake and show on the bus is read from its keep-awake and media-key parts.
class NightInProgramTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(program_.StartUp());
    keep_awake_ = program_.keep_awake();
    media_keys_ = program_.media_keys();
    ASSERT_NE(keep_awake_, nullptr);
    ASSERT_NE(media_keys_, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(WindowWidget(toolkit_, kMainWindow)));
    toolkit_.SetControlText(SoundChooser(1), "Generate 440Hz Sine Wave");
    toolkit_.SetControlText(SoundChooser(2), "Generate 46Hz Sine Wave");
  }

  void TearDown() override {
    if (QWidget* popup = QApplication::activePopupWidget()) popup->close();
    program_.End();
  }

  // A person's gesture on a control, handled by the program's routing.
  void Press(ControlId control) {
    program_.HandleEvent({EventKind::kControl, kMainWindow, control.value});
  }

  void TickAt(TimeOfDay time) {
    clock_.Set(time);
    program_.HandleEvent({EventKind::kTimer, kMainWindow, kClockTimer.value});
  }

  // The menu open at the moment, and its entries' texts, all of them or only
  // those that show a check mark.
  QMenu* OpenMenu() const { return qobject_cast<QMenu*>(QApplication::activePopupWidget()); }
  std::vector<std::string> MenuTexts(bool only_checked = false) const {
    std::vector<std::string> texts;
    if (QMenu* menu = OpenMenu()) {
      for (QAction* action : menu->actions()) {
        if (!only_checked || action->isChecked()) texts.push_back(action->text().toStdString());
      }
    }
    return texts;
  }

  // A right click on the clock opens its menu; the entry with `text` is
  // chosen, and the program goes on with the next event.
  void ChooseOnTheClock(const std::string& text) {
    QWidget* clock = ControlWidget(toolkit_, kClockText);
    QContextMenuEvent right_click(QContextMenuEvent::Mouse, clock->rect().center(),
                                  clock->mapToGlobal(clock->rect().center()));
    QApplication::sendEvent(clock, &right_click);
    QMenu* menu = OpenMenu();
    ASSERT_NE(menu, nullptr) << "no menu opened on the clock";
    for (QAction* action : menu->actions()) {
      if (action->text().toStdString() == text) action->trigger();
    }
    menu->close();
    TickAt(clock_.ReadTimeOfDay());
  }

  std::string ClockDescription() const {
    return ControlWidget(toolkit_, kClockText)->accessibleDescription().toStdString();
  }
  std::string ClockToolTip() const {
    return ControlWidget(toolkit_, kClockText)->toolTip().toStdString();
  }
  // What the sign beside the clock shows: nothing while it is hidden.
  std::string SleepTimerSign() const {
    const bool hidden = ControlWidget(toolkit_, kSleepTimerSign)->isHidden();
    return hidden ? std::string() : toolkit_.ControlText(kSleepTimerSign);
  }

  SettableLocalTime clock_{{22, 0, 0}};
  Toolkit toolkit_;
  Program program_{toolkit_,
                   {.open_audio = [] { return AudioOutput::OpenLoopback(); },
                    .open_address = [](std::string_view) {},
                    .local_time = &clock_,
                    .boot_clock = &clock_}};
  KeepAwake* keep_awake_ = nullptr;
  MediaKeys* media_keys_ = nullptr;
};

TEST_F(NightInProgramTest, TheClocksMenuOffersTheLengthsThenCancelWhileATimerRuns) {
  const std::vector<std::string> lengths = {
      "Stop sounds in 15 minutes", "Stop sounds in 30 minutes", "Stop sounds in 45 minutes",
      "Stop sounds in 60 minutes", "Stop sounds in 90 minutes"};
  QWidget* clock = ControlWidget(toolkit_, kClockText);
  const QRect where = clock->geometry();
  EXPECT_EQ(ClockDescription(), "");
  EXPECT_EQ(ClockToolTip(), "");
  EXPECT_EQ(SleepTimerSign(), "");

  ChooseOnTheClock("Stop sounds in 45 minutes");
  EXPECT_EQ(ClockDescription(), "Sounds stop at 22:45");
  EXPECT_EQ(ClockToolTip(), "Sounds stop at 22:45");
  EXPECT_EQ(SleepTimerSign(), "Sounds stop at 22:45");
  ChooseOnTheClock("Stop sounds in 90 minutes");  // replaces the 45 minutes
  EXPECT_EQ(ClockDescription(), "Sounds stop at 23:30");
  EXPECT_EQ(SleepTimerSign(), "Sounds stop at 23:30");

  QContextMenuEvent right_click(QContextMenuEvent::Mouse, {10, 10},
                                clock->mapToGlobal(QPoint(10, 10)));
  QApplication::sendEvent(clock, &right_click);
  std::vector<std::string> with_cancel = lengths;
  with_cancel.push_back("Cancel sleep timer");
  EXPECT_EQ(MenuTexts(), with_cancel);
  EXPECT_EQ(MenuTexts(true), std::vector<std::string>{"Stop sounds in 90 minutes"})
      << "the running choice is checked";
  OpenMenu()->close();

  ChooseOnTheClock("Cancel sleep timer");
  EXPECT_EQ(ClockDescription(), "");
  EXPECT_EQ(ClockToolTip(), "");
  EXPECT_EQ(SleepTimerSign(), "");
  QApplication::sendEvent(clock, &right_click);
  EXPECT_EQ(MenuTexts(), lengths);
  EXPECT_EQ(MenuTexts(true), std::vector<std::string>{});
  EXPECT_EQ(clock->geometry(), where) << "the main window's layout does not change";
}

// The sign stands in the band right of the clock, under RATE and VOLUME,
// where no other control of the main window reaches.
TEST_F(NightInProgramTest, TheSleepTimerSignTakesFreeRoomBesideTheClock) {
  ChooseOnTheClock("Stop sounds in 15 minutes");
  QWidget* sign = ControlWidget(toolkit_, kSleepTimerSign);
  ASSERT_NE(sign, nullptr);
  EXPECT_TRUE(sign->isVisible());
  for (QWidget* other : WindowWidget(toolkit_, kMainWindow)->findChildren<QWidget*>()) {
    if (other == sign || !other->isVisible() || other->parentWidget() != sign->parentWidget())
      continue;
    EXPECT_FALSE(other->geometry().intersects(sign->geometry()))
        << other->metaObject()->className() << " \"" << other->accessibleName().toStdString()
        << "\" overlaps the sign";
  }
}

// The Menu key and Shift+F10 open the clock's menu from wherever the focus is
// in the main window.
TEST_F(NightInProgramTest, TheMenuKeyAndShiftF10OpenTheClocksMenu) {
  QWidget* window = WindowWidget(toolkit_, kMainWindow);
  window->activateWindow();
  ASSERT_TRUE(QTest::qWaitForWindowActive(window));
  const struct {
    const char* name;
    Qt::Key key;
    Qt::KeyboardModifiers modifiers;
  } keys[] = {{"Menu", Qt::Key_Menu, Qt::NoModifier},
              {"Shift+F10", Qt::Key_F10, Qt::ShiftModifier}};
  for (const auto& k : keys) {
    SCOPED_TRACE(k.name);
    toolkit_.FocusControl(PlayButton(1));
    QTest::keyClick(QApplication::focusWidget(), k.key, k.modifiers);
    ASSERT_NE(OpenMenu(), nullptr);
    EXPECT_EQ(MenuTexts().front(), "Stop sounds in 15 minutes");
    OpenMenu()->close();
  }
}

// The timer runs out on the program's own clock ticks: the rows stop, the
// alarm stays set, the clock no longer names a time, and nothing is left to
// keep the computer awake for but the alarm.
TEST_F(NightInProgramTest, TheTimerStopsTheRowsAndLeavesTheAlarmAlone) {
  Press(PlayButton(1));
  Press(PlayButton(2));
  Press(kAlarmButton);
  ASSERT_EQ(toolkit_.ControlText(kAlarmButton), "Disable Alarm");
  ChooseOnTheClock("Stop sounds in 15 minutes");
  TickAt({22, 10, 0});
  EXPECT_TRUE(program_.rows()->RowPlaying(1) && program_.rows()->RowPlaying(2));
  EXPECT_EQ(keep_awake_->Reason(), "Playing sounds");
  TickAt({22, 15, 0});
  EXPECT_FALSE(program_.rows()->RowPlaying(1));
  EXPECT_FALSE(program_.rows()->RowPlaying(2));
  EXPECT_EQ(ClockDescription(), "");
  EXPECT_EQ(SleepTimerSign(), "");
  EXPECT_EQ(toolkit_.ControlText(kAlarmButton), "Disable Alarm");
  EXPECT_EQ(keep_awake_->Reason(), "Alarm set for 06:30");
  EXPECT_EQ(media_keys_->Player(), PlayerState{}) << "nothing is left for Play to bring back";
}

// The player's title says when the sleep timer stops the sounds, as long as
// the timer runs.
TEST_F(NightInProgramTest, ThePlayersTitleSaysWhenTheSleepTimerStopsTheSounds) {
  Press(PlayButton(1));
  ChooseOnTheClock("Stop sounds in 30 minutes");
  EXPECT_EQ(media_keys_->Player().title, "440 Hz \u2014 stops at 22:30");
  media_keys_->Pause();
  EXPECT_EQ(media_keys_->Player().title, "440 Hz \u2014 stops at 22:30");
  media_keys_->Play();
  ChooseOnTheClock("Cancel sleep timer");
  EXPECT_EQ(media_keys_->Player().title, "440 Hz");
}

TEST_F(NightInProgramTest, KeepsAwakeWhileARowPlaysOrTheAlarmIsOn) {
  const struct {
    const char* step;
    ControlId pressed;
    const char* reason;
  } steps[] = {
      {"PLAY", PlayButton(1), "Playing sounds"},
      {"Enable Alarm while playing", kAlarmButton, "Playing sounds"},
      {"STOP", StopButton(1), "Alarm set for 06:30"},
      {"Disable Alarm", kAlarmButton, ""},
  };
  EXPECT_EQ(keep_awake_->Reason(), "") << "at rest";
  for (const auto& s : steps) {
    SCOPED_TRACE(s.step);
    Press(s.pressed);
    EXPECT_EQ(keep_awake_->Reason(), s.reason);
  }
  // Enabled after its minute, the alarm still keeps the night awake; ringing,
  // it keeps the computer awake until the click.
  TickAt({22, 0, 1});
  Press(kAlarmButton);
  EXPECT_EQ(keep_awake_->Reason(), "Alarm set for 06:30");
  TickAt({6, 30, 1, 1});
  TickAt({6, 30, 2, 1});
  ASSERT_EQ(toolkit_.ControlText(kAlarmButton), "ALARM");
  EXPECT_EQ(keep_awake_->Reason(), "Alarm ringing");
  Press(kAlarmButton);
  EXPECT_EQ(keep_awake_->Reason(), "");
}

// Pause stops the playing rows as their STOP would and remembers them; Play
// plays the same rows again. The player says what plays throughout.
TEST_F(NightInProgramTest, PauseRemembersThePlayingRowsAndPlayPlaysThemAgain) {
  EXPECT_EQ(media_keys_->Player(), PlayerState{});
  Press(PlayButton(1));
  Press(PlayButton(2));
  const PlayerState playing{.status = PlaybackStatus::kPlaying,
                            .title = "440 Hz, 46 Hz",
                            .can_play = true,
                            .can_pause = true};
  EXPECT_EQ(media_keys_->Player(), playing);

  media_keys_->Pause();
  EXPECT_FALSE(program_.rows()->RowPlaying(1));
  EXPECT_FALSE(program_.rows()->RowPlaying(2));
  EXPECT_FALSE(program_.audio()->IsSlotLoaded(SlotOfRow(1)));
  const PlayerState paused{
      .status = PlaybackStatus::kPaused, .title = "440 Hz, 46 Hz", .can_play = true};
  EXPECT_EQ(media_keys_->Player(), paused);
  EXPECT_EQ(keep_awake_->Reason(), "");

  media_keys_->Play();
  EXPECT_TRUE(program_.rows()->RowPlaying(1) && program_.rows()->RowPlaying(2));
  EXPECT_FALSE(program_.rows()->RowPlaying(3));
  EXPECT_TRUE(program_.audio()->IsSlotPlaying(SlotOfRow(2)));
  EXPECT_EQ(media_keys_->Player(), playing);

  media_keys_->PlayPause();
  EXPECT_EQ(media_keys_->Player(), paused);
  media_keys_->PlayPause();
  EXPECT_EQ(media_keys_->Player(), playing);

  // Once a row plays again by hand, a pause has nothing left to bring back.
  media_keys_->Pause();
  Press(PlayButton(2));
  Press(StopButton(2));
  EXPECT_EQ(media_keys_->Player(), PlayerState{});
  media_keys_->Play();
  EXPECT_FALSE(program_.rows()->RowPlaying(1));
}

// The media keys as the window hears them on Windows, routed by the program
// to what the same keys do over the bus: each run of keys from two rows
// playing, and what then plays and what the player shows.
TEST_F(NightInProgramTest, TheWindowsMediaKeyEventsDoWhatTheBusKeysDo) {
  struct Case {
    const char* name;
    std::vector<MediaKey> keys;
    bool rows_playing;
    PlaybackStatus shown;
  };
  const Case cases[] = {
      {"Play/Pause", {MediaKey::kPlayPause}, false, PlaybackStatus::kPaused},
      {"Play/Pause twice",
       {MediaKey::kPlayPause, MediaKey::kPlayPause},
       true,
       PlaybackStatus::kPlaying},
      {"Pause", {MediaKey::kPause}, false, PlaybackStatus::kPaused},
      {"Stop", {MediaKey::kStop}, false, PlaybackStatus::kStopped},
      {"Pause, Play", {MediaKey::kPause, MediaKey::kPlay}, true, PlaybackStatus::kPlaying},
      {"Stop, Play", {MediaKey::kStop, MediaKey::kPlay}, true, PlaybackStatus::kPlaying},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Press(PlayButton(1));
    Press(PlayButton(2));
    for (const MediaKey key : c.keys) {
      program_.HandleEvent({EventKind::kMediaKey, kMainWindow, static_cast<int32_t>(key)});
    }
    EXPECT_EQ(program_.rows()->RowPlaying(1), c.rows_playing);
    EXPECT_EQ(program_.rows()->RowPlaying(2), c.rows_playing);
    EXPECT_EQ(media_keys_->Player().status, c.shown);
    EXPECT_EQ(media_keys_->Player().title, "440 Hz, 46 Hz");
    Press(StopButton(1));
    Press(StopButton(2));
  }
}

// Stop silences the playing rows as Pause does, and the player shows Stopped
// with what it played; Play brings those rows back, as a player's Play after
// Stop starts its track again. Stop after Pause keeps the same rows.
TEST_F(NightInProgramTest, StopShowsStoppedAndPlayBringsTheRowsBack) {
  Press(PlayButton(2));
  const PlayerState stopped{.status = PlaybackStatus::kStopped, .title = "46 Hz", .can_play = true};
  const struct {
    const char* name;
    bool paused_first;
  } ways[] = {{"from Playing", false}, {"from Paused", true}};
  for (const auto& way : ways) {
    SCOPED_TRACE(way.name);
    if (way.paused_first) media_keys_->Pause();
    media_keys_->Stop();
    EXPECT_FALSE(program_.rows()->RowPlaying(2));
    EXPECT_FALSE(program_.audio()->IsSlotLoaded(SlotOfRow(2)));
    EXPECT_EQ(media_keys_->Player(), stopped);
    EXPECT_EQ(keep_awake_->Reason(), "");
    media_keys_->Play();
    EXPECT_TRUE(program_.rows()->RowPlaying(2));
    EXPECT_TRUE(program_.audio()->IsSlotPlaying(SlotOfRow(2)));
    EXPECT_EQ(media_keys_->Player().status, PlaybackStatus::kPlaying);
  }
}

}  // namespace
}  // namespace lullbrook
