#include <gtest/gtest.h>

#include <QAbstractButton>
#include <QApplication>
#include <QElapsedTimer>
#include <QLocale>
#include <QMessageBox>
#include <QPushButton>
#include <QSpinBox>
#include <QTest>
#include <QWidget>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "alarm/alarm_clock.h"
#include "alarm/clock_display.h"
#include "alarm/clock_string.h"
#include "app/numbering.h"
#include "app/program.h"
#include "audio/audio_output.h"
#include "rows/row_sliders.h"
#include "tests/support/heard_sound.h"
#include "tests/support/message_box_watcher.h"
#include "tests/support/rationed_memory.h"
#include "tests/support/settable_local_time.h"
#include "tests/support/signal_measures.h"
#include "ui/qt/widget_access.h"
#include "ui/toolkit.h"

namespace lullbrook {
namespace {

constexpr int32_t kRate = 44100;

// "06:29:59" as a time of day on day 0; "day 1, 00:00:00" on a later day.
TimeOfDay At(const std::string& text) {
  const size_t comma = text.find(", ");
  const std::string time = comma == std::string::npos ? text : text.substr(comma + 2);
  return {std::stoi(time.substr(0, 2)), std::stoi(time.substr(3, 2)), std::stoi(time.substr(6, 2)),
          comma == std::string::npos ? 0 : std::stoi(text.substr(4, comma - 4))};
}

// The whole program started on a clock the test sets and on the real mixer
// rendering into memory; events reach the alarm through the program's own
// routing.
class AlarmTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(program_.StartUp());
    audio_ = program_.audio();
    ASSERT_NE(audio_, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(WindowWidget(toolkit_, kMainWindow)));
  }

  void TearDown() override { program_.End(); }

  // The clock reaches `time` and ClockTimer fires.
  void TickAt(const std::string& time) {
    clock_.Set(At(time));
    program_.HandleEvent({EventKind::kTimer, kMainWindow, kClockTimer.value});
  }

  // A person clicks AlarmButton; the program handles what that raised.
  void ClickAlarmButton() {
    QTest::mouseClick(ControlWidget(toolkit_, kAlarmButton), Qt::LeftButton);
    while (auto event = toolkit_.TakeEventIfAny()) program_.HandleEvent(*event);
  }

  // A person selects the field's text and types over it.
  void TypeInto(ControlId spin_box, const char* keys) {
    auto* field = ControlWidget(toolkit_, spin_box);
    field->setFocus();
    static_cast<QSpinBox*>(field)->selectAll();
    QTest::keyClick(field, Qt::Key_Backspace);
    QTest::keyClicks(field, keys);
  }

  std::string ButtonText() const { return toolkit_.ControlText(kAlarmButton); }

  // One enabling and the ticks after it, then the click that switches the
  // alarm off; the spin boxes are put back to 6 and 30.
  void RunScenario(const struct Scenario& s);

  // Enables the alarm a second before 06:30 and sees it wait through 06:30:00
  // and ring at 06:30:01.
  void ExpectTheDefaultAlarmToRingAt063001() {
    TickAt("06:29:59");
    ClickAlarmButton();
    TickAt("06:30:00");
    EXPECT_EQ(ButtonText(), "Disable Alarm");
    TickAt("06:30:01");
    EXPECT_EQ(ButtonText(), "ALARM");
  }

  bool SpinBoxEnabled(ControlId spin_box) const {
    return ControlWidget(toolkit_, spin_box)->isEnabled();
  }
  bool SpinBoxesEnabled() const { return SpinBoxEnabled(kHourSpin) && SpinBoxEnabled(kMinuteSpin); }
  bool SpinBoxesDisabled() const {
    return !SpinBoxEnabled(kHourSpin) && !SpinBoxEnabled(kMinuteSpin);
  }

  // The left channel of the next `seconds` of the mix.
  std::vector<int16_t> Render(double seconds) {
    const auto frames = static_cast<size_t>(seconds * kRate);
    std::vector<int16_t> stereo(frames * 2);
    audio_->Render(stereo);
    return test_support::ChannelOf(stereo, 0);
  }

  // The beep: a 350 Hz tone of a quarter second, then an eighth of a second
  // of silence, over and over, about 2.66 times a second, at full level.
  void ExpectBeepHeard() {
    ASSERT_TRUE(audio_->IsSlotLoaded(kAlarmSound));
    EXPECT_TRUE(audio_->IsSlotPlaying(kAlarmSound));
    const HeardSound heard = Listen(Render(3.0), kRate);
    EXPECT_GT(heard.peak, 15000);
    EXPECT_NEAR(heard.tone_hz, 350.0, 5.0);
    EXPECT_GE(heard.onsets, 6);
    EXPECT_NEAR(1.0 / heard.repeat_period_seconds, 2.66, 0.05);
    EXPECT_NEAR(heard.sounding_fraction, 0.251 / 0.376, 0.04);
    EXPECT_NEAR(heard.median_sound_seconds, 0.251, 0.01);
    EXPECT_NEAR(heard.median_quiet_seconds, 0.125, 0.01);
  }

  void ExpectSilence() {
    EXPECT_FALSE(audio_->IsSlotLoaded(kAlarmSound));
    EXPECT_FALSE(audio_->IsSlotPlaying(kAlarmSound));
    // The mixer's dither leaves a sample or two of noise at most.
    EXPECT_LE(Listen(Render(0.5), kRate).peak, 2);
  }

  SettableLocalTime clock_{At("12:00:00")};
  Toolkit toolkit_;
  Program program_{toolkit_,
                   {.open_audio = [] { return AudioOutput::OpenLoopback(kRate); },
                    .open_address = [](std::string_view) {},
                    .local_time = &clock_}};
  AudioOutput* audio_ = nullptr;
};

// One enabling and the ticks after it. The spin boxes show the given texts
// (the defaults when null); ClockText shows `enabled_at` when the button is
// clicked, and the clock reads it at the click too.
struct Scenario {
  const char* name;
  const char* hour_text;
  const char* minute_text;
  const char* enabled_at;
  std::vector<std::string> ticks;
  int rings_at_tick;  // index into `ticks`, -1 for never
};

void AlarmTest::RunScenario(const Scenario& s) {
  SCOPED_TRACE(s.name);
  if (s.hour_text) toolkit_.SetControlText(kHourSpin, s.hour_text);
  if (s.minute_text) toolkit_.SetControlText(kMinuteSpin, s.minute_text);
  TickAt(s.enabled_at);
  ClickAlarmButton();
  ASSERT_EQ(ButtonText(), "Disable Alarm");
  ASSERT_TRUE(SpinBoxesDisabled());
  for (int i = 0; i < static_cast<int>(s.ticks.size()); ++i) {
    SCOPED_TRACE("tick at " + s.ticks[i]);
    TickAt(s.ticks[i]);
    const bool ringing = s.rings_at_tick >= 0 && i >= s.rings_at_tick;
    ASSERT_EQ(ButtonText(), ringing ? "ALARM" : "Disable Alarm");
    ASSERT_EQ(audio_->IsSlotPlaying(kAlarmSound), ringing);
    EXPECT_TRUE(SpinBoxesDisabled());
  }
  ClickAlarmButton();
  EXPECT_EQ(ButtonText(), "Enable Alarm");
  EXPECT_TRUE(SpinBoxesEnabled());
  EXPECT_FALSE(audio_->IsSlotLoaded(kAlarmSound));
  toolkit_.SetControlValue(kHourSpin, 6);
  toolkit_.SetControlValue(kMinuteSpin, 30);
}

TEST_F(AlarmTest, RingsAtTheFirstTickPastTheTarget) {
  const Scenario scenarios[] = {
      {"defaults, one second before",
       nullptr,
       nullptr,
       "06:29:59",
       {"06:30:00", "06:30:01", "06:30:02"},
       1},
      {"defaults, at the target itself", nullptr, nullptr, "06:30:00", {"06:30:01"}, 0},
      {"defaults, after the target: waits for midnight",
       nullptr,
       nullptr,
       "06:30:01",
       {"06:30:02", "12:00:00", "23:59:59", "day 1, 00:00:00", "day 1, 06:29:59", "day 1, 06:30:00",
        "day 1, 06:30:01"},
       6},
      {"00:00 enabled at noon",
       "0",
       "0",
       "12:00:00",
       {"12:00:01", "23:59:59", "day 1, 00:00:00", "day 1, 00:00:01"},
       3},
      {"00:00 enabled at 00:00:00", "0", "0", "00:00:00", {"00:00:01"}, 0},
      {"23:59", "23", "59", "23:58:30", {"23:59:00", "23:59:01"}, 1},
      {"busy loop skips five seconds across the target",
       nullptr,
       nullptr,
       "06:29:58",
       {"06:29:59", "06:30:04"},
       1},
      {"busy loop skips five seconds across midnight: arms, rings one tick later",
       "0",
       "0",
       "12:00:00",
       {"23:59:58", "day 1, 00:00:03", "day 1, 00:00:04"},
       2},
      {"typed 7 and 5 give 070500", "7", "5", "07:04:59", {"07:05:00", "07:05:01"}, 1},
      {"typed hour 123 is past every time of day",
       "123",
       "30",
       "00:00:00",
       {"06:30:01", "12:33:01", "23:59:59", "day 1, 00:00:00", "day 1, 12:33:01",
        "day 2, 23:59:59"},
       -1},
      {"empty hour with 30 reads as 00:30", "", "30", "00:29:59", {"00:30:00", "00:30:01"}, 1},
      {"typed colon: set for 01:30, rings once past 1", "1:", "30", "01:00:00", {"01:00:01"}, 0},
      {"typed colon: waiting for midnight, then past 1",
       "1:",
       "30",
       "02:00:00",
       {"02:00:01", "day 1, 00:00:00", "day 1, 00:00:01", "day 1, 00:00:02"},
       3},
  };
  for (const Scenario& s : scenarios) RunScenario(s);
}

// The clock stepped while the alarm waits: set back, wrapped past midnight,
// moved forward, or resumed after the computer slept. The alarm rings when the
// clock passes its time, and only then.
TEST_F(AlarmTest, RingsOnlyWhenTheClockPassesTheTarget) {
  const Scenario scenarios[] = {
      {"one second back at 20:00 with 06:30 waiting: no ring",
       nullptr,
       nullptr,
       "20:00:00",
       {"20:00:01", "20:00:00", "20:00:01", "20:00:02", "23:59:59"},
       -1},
      {"midnight wrap, then the target the next morning",
       nullptr,
       nullptr,
       "20:00:00",
       {"23:59:59", "day 1, 00:00:00", "day 1, 06:30:00", "day 1, 06:30:01"},
       3},
      {"daylight saving's repeated hour, target inside it: rings in it",
       "2",
       "30",
       "02:45:00",
       {"02:59:59", "02:00:00", "02:29:59", "02:30:00", "02:30:01"},
       4},
      {"daylight saving's repeated hour, target before it: waits for the next day",
       "1",
       "30",
       "02:45:00",
       {"02:59:59", "02:00:00", "02:30:01", "day 1, 00:00:00", "day 1, 01:30:01"},
       4},
      {"clock set back by hand to before the target: rings as it passes",
       nullptr,
       nullptr,
       "07:00:00",
       {"07:00:01", "06:00:00", "06:30:00", "06:30:01"},
       3},
      {"clock jumps forward past the target while set: rings",
       "2",
       "30",
       "01:59:58",
       {"01:59:59", "03:00:00"},
       1},
      {"resumed after a suspend through the target: rings",
       nullptr,
       nullptr,
       "05:00:00",
       {"05:00:01", "07:15:00"},
       1},
      {"resumed the next day before the hour after sleeping through the target: rings",
       nullptr,
       nullptr,
       "05:00:00",
       {"05:00:01", "day 1, 04:00:00"},
       1},
      {"resumed the next morning past the target, enabled in the evening: rings a second later",
       nullptr,
       nullptr,
       "22:00:00",
       {"22:00:01", "day 1, 07:00:00", "day 1, 07:00:01"},
       2},
  };
  for (const Scenario& s : scenarios) RunScenario(s);
}

// What a person can type: the fields take digits only, within their range,
// and show their number in plain decimal once focus leaves them, which the
// click on AlarmButton does. Enabling reads what they then show.
TEST_F(AlarmTest, TypedNumbersAreReadAsTheFieldsShowThemAtTheClick) {
  const struct {
    const char* hour_keys;  // "" empties the field
    const char* minute_keys;
    const char* hour_shown;
    const char* minute_shown;
    const char* target;  // the alarm rings one second after it
  } cases[] = {
      {"07", "5", "7", "5", "07:05:00"},   {"123", "30", "12", "30", "12:30:00"},
      {"1:", "30", "1", "30", "01:30:00"}, {"", "45", "6", "45", "06:45:00"},
      {"-3", "+9", "3", "9", "03:09:00"},  {"2x3", "5 9", "23", "59", "23:59:00"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.hour_keys) + " / " + c.minute_keys);
    TypeInto(kHourSpin, c.hour_keys);
    TypeInto(kMinuteSpin, c.minute_keys);
    TickAt("00:00:00");
    ClickAlarmButton();
    EXPECT_EQ(toolkit_.ControlText(kHourSpin), c.hour_shown);
    EXPECT_EQ(toolkit_.ControlText(kMinuteSpin), c.minute_shown);
    TickAt(c.target);
    EXPECT_EQ(ButtonText(), "Disable Alarm");
    TickAt(ClockStringOf({At(c.target).hour, At(c.target).minute, 1}));
    EXPECT_EQ(ButtonText(), "ALARM");
    ClickAlarmButton();
    toolkit_.SetControlValue(kHourSpin, 6);
    toolkit_.SetControlValue(kMinuteSpin, 30);
  }
}

TEST_F(AlarmTest, DefaultsGiveTheTarget063000) {
  EXPECT_EQ(toolkit_.ControlText(kHourSpin), "6");
  EXPECT_EQ(toolkit_.ControlText(kMinuteSpin), "30");
  ExpectTheDefaultAlarmToRingAt063001();
}

// The program started anew under each locale, some of which write numbers in
// digits of their own script: the fields still show, take and give ASCII
// digits, so the default alarm rings on time everywhere.
TEST_F(AlarmTest, DefaultAlarmRingsOnTimeInEveryLocale) {
  const struct {
    const char* name;
    bool own_digits;  // the locale writes 6 in a script of its own
  } locales[] = {
      {"C", false},    {"en_US", false}, {"de_DE", false}, {"ar_EG", true},
      {"fa_IR", true}, {"hi_IN", false}, {"zh_CN", false},
  };
  const QLocale usual;
  for (const auto& locale : locales) {
    SCOPED_TRACE(locale.name);
    // Were the locale's digits plain, the case would prove nothing.
    EXPECT_EQ(QLocale(locale.name).toString(6) != "6", locale.own_digits);
    program_.End();
    QLocale::setDefault(QLocale(locale.name));
    ASSERT_TRUE(program_.StartUp());
    audio_ = program_.audio();
    EXPECT_EQ(toolkit_.ControlText(kHourSpin), "6");
    EXPECT_EQ(toolkit_.ControlText(kMinuteSpin), "30");
    ExpectTheDefaultAlarmToRingAt063001();
    ClickAlarmButton();
    // Typed ASCII digits are taken as they are.
    TypeInto(kHourSpin, "7");
    TypeInto(kMinuteSpin, "45");
    TickAt("07:44:59");
    ClickAlarmButton();
    EXPECT_EQ(toolkit_.ControlText(kHourSpin), "7");
    EXPECT_EQ(toolkit_.ControlText(kMinuteSpin), "45");
    TickAt("07:45:01");
    EXPECT_EQ(ButtonText(), "ALARM");
  }
  QLocale::setDefault(usual);
}

// The white-noise warning left on screen at bedtime: behind it the clock goes
// on and the alarm rings on time, while the box keeps the user's input to
// itself until it is dismissed.
TEST_F(AlarmTest, AlarmRingsOnTimeWhileTheWhiteNoiseWarningIsUp) {
  TickAt("06:29:59");
  ClickAlarmButton();
  struct {
    bool modal = false;
    std::string clock_behind;
    std::string button_behind;
    bool beeping_behind = false;
  } seen;
  QElapsedTimer waited;
  waited.start();
  // Answered only once the alarm has rung behind it, or after a long wait.
  test_support::MessageBoxWatcher watcher([&](QMessageBox& box) {
    clock_.Set(At("06:30:01"));
    seen.modal = box.isModal() && QApplication::activeModalWidget() == &box;
    seen.clock_behind = toolkit_.ControlText(kClockText);
    seen.button_behind = ButtonText();
    seen.beeping_behind = audio_->IsSlotPlaying(kAlarmSound);
    if (seen.button_behind == "ALARM" || waited.elapsed() > 30'000) {
      box.button(QMessageBox::Ok)->click();
    }
  });
  toolkit_.SetControlText(SoundChooser(1), "Generate Absolute Random White Noise");
  program_.HandleEvent({EventKind::kControl, kMainWindow, SoundChooser(1).value});
  EXPECT_TRUE(seen.modal);
  EXPECT_EQ(seen.clock_behind, "06:30:01");
  EXPECT_EQ(seen.button_behind, "ALARM");
  EXPECT_TRUE(seen.beeping_behind);
  ExpectBeepHeard();
}

TEST_F(AlarmTest, RingingLoopsTheBeepUntilTheClickThatStopsIt) {
  TickAt("06:29:59");
  ClickAlarmButton();
  ExpectSilence();
  TickAt("06:30:01");
  ASSERT_EQ(ButtonText(), "ALARM");
  ExpectBeepHeard();
  // Later ticks leave the beep alone: it keeps looping, not restarted.
  TickAt("06:30:02");
  TickAt("06:31:00");
  ExpectBeepHeard();

  ClickAlarmButton();
  EXPECT_EQ(ButtonText(), "Enable Alarm");
  EXPECT_TRUE(SpinBoxesEnabled());
  EXPECT_EQ(toolkit_.ControlText(kHourSpin), "6");
  EXPECT_EQ(toolkit_.ControlText(kMinuteSpin), "30");
  ExpectSilence();
  // One-shot: the next day passes without a sound.
  for (const char* time : {"23:59:59", "00:00:00", "06:30:01", "06:30:02"}) TickAt(time);
  EXPECT_EQ(ButtonText(), "Enable Alarm");
  ExpectSilence();
}

TEST_F(AlarmTest, DisablingBeforeTheTargetLeavesTheAudioOutputAlone) {
  // A tone put in AlarmSound's slot by the test would be freed, or
  // replaced, by any sound operation of the switch-off.
  NoiseSource noise;
  const auto probe = SynthesizeSound({Generator::kSineTone, 440}, noise);
  ASSERT_TRUE(probe.has_value());
  ASSERT_TRUE(audio_->LoadSlot(kAlarmSound, probe->Image()));
  audio_->PlaySlot(kAlarmSound, Looping::kForever, 50);

  for (const char* enabled_at : {"06:00:00", "07:00:00"}) {  // Set, then Target passed
    SCOPED_TRACE(enabled_at);
    TickAt(enabled_at);
    ClickAlarmButton();
    TickAt("06:29:00");
    ASSERT_EQ(ButtonText(), "Disable Alarm");
    ClickAlarmButton();
    EXPECT_EQ(ButtonText(), "Enable Alarm");
    EXPECT_TRUE(SpinBoxesEnabled());
    EXPECT_TRUE(audio_->IsSlotLoaded(kAlarmSound));
    EXPECT_TRUE(audio_->IsSlotPlaying(kAlarmSound));
  }
}

TEST_F(AlarmTest, OnlyTheFirstTickOfASecondDoesAnything) {
  TickAt("06:29:59");
  ClickAlarmButton();
  const int readings_before = clock_.readings();
  for (int i = 0; i < 5; ++i) TickAt("06:30:01");
  EXPECT_EQ(clock_.readings(), readings_before + 5) << "one reading per tick";
  EXPECT_EQ(toolkit_.ControlText(kClockText), "06:30:01");
  EXPECT_EQ(ButtonText(), "ALARM");
  ExpectBeepHeard();
}

TEST_F(AlarmTest, ClockTextFollowsTheLocalClockWhateverItDoes) {
  for (const char* time :
       {"09:05:07", "23:59:59", "00:00:00", "00:00:05", "03:00:00", "02:00:00"}) {
    TickAt(time);
    EXPECT_EQ(toolkit_.ControlText(kClockText), time);
  }
}

// An alarm of its own over the program's controls and mixer, whose beep buffer
// comes from memory the test rations; it is driven by its handlers directly.
TEST_F(AlarmTest, WithoutMemoryForTheBeepItRingsSilentlyAndRetriesEachSecond) {
  RationedMemory memory;
  AlarmClock alarm(toolkit_, *audio_, clock_, kAlarmControls, &memory);
  ClockDisplay display(toolkit_, clock_, alarm, kClockText);
  const auto tick_at = [&](const char* time) {
    clock_.Set(At(time));
    display.ClockTick();
  };

  tick_at("06:29:59");
  alarm.AlarmButtonClick();
  memory.allow = false;
  tick_at("06:30:01");
  EXPECT_EQ(ButtonText(), "ALARM");
  EXPECT_FALSE(audio_->IsSlotLoaded(kAlarmSound));
  tick_at("06:30:02");
  EXPECT_FALSE(audio_->IsSlotLoaded(kAlarmSound));

  memory.allow = true;
  tick_at("06:30:03");
  EXPECT_EQ(ButtonText(), "ALARM");
  ExpectBeepHeard();
  alarm.AlarmButtonClick();
  ExpectSilence();

  // Switched off while still without memory: no later tick builds the beep.
  tick_at("06:29:59");
  alarm.AlarmButtonClick();
  memory.allow = false;
  tick_at("06:30:01");
  alarm.AlarmButtonClick();
  memory.allow = true;
  tick_at("06:30:02");
  EXPECT_EQ(ButtonText(), "Enable Alarm");
  ExpectSilence();
}

// The alarm's own account of where it stands follows the button: enabled
// after its minute it waits for midnight, the wrap arms it, the next day's
// minute rings it, and a click puts it back to Off with the beep gone.
TEST_F(AlarmTest, StateFollowsEnablingTheMidnightWrapRingingAndTheClick) {
  AlarmClock alarm(toolkit_, *audio_, clock_, kAlarmControls);
  EXPECT_EQ(alarm.state(), AlarmState::kOff);
  clock_.Set(At("06:30:05"));
  alarm.AlarmButtonClick();
  EXPECT_EQ(alarm.state(), AlarmState::kTargetPassed);
  EXPECT_EQ(ButtonText(), "Disable Alarm");
  alarm.AlarmTick("06:30:06", "06:30:05", 0);
  EXPECT_EQ(alarm.state(), AlarmState::kTargetPassed);
  alarm.AlarmTick("00:00:00", "23:59:59", 1);
  EXPECT_EQ(alarm.state(), AlarmState::kSet);
  alarm.AlarmTick("06:30:00", "06:29:59", 1);
  EXPECT_EQ(alarm.state(), AlarmState::kSet);
  alarm.AlarmTick("06:30:01", "06:30:00", 1);
  EXPECT_EQ(alarm.state(), AlarmState::kRinging);
  EXPECT_EQ(ButtonText(), "ALARM");
  EXPECT_TRUE(audio_->IsSlotPlaying(kAlarmSound));
  alarm.AlarmTick("06:30:02", "06:30:01", 1);
  EXPECT_EQ(alarm.state(), AlarmState::kRinging);
  alarm.AlarmButtonClick();
  EXPECT_EQ(alarm.state(), AlarmState::kOff);
  EXPECT_EQ(ButtonText(), "Enable Alarm");
  EXPECT_FALSE(audio_->IsSlotLoaded(kAlarmSound));
}

// A snooze, as the notification's "Snooze 10 minutes" asks it: the beep
// stops, the sign under the clock says when it rings again, the button offers
// to switch it off, and the first tick past ten minutes after the snooze
// rings again, across midnight too.
struct SnoozeCase {
  const char* name;
  const char* rung_at;
  const char* quiet_at;  // the second the snooze ends: still quiet
  const char* rings_at;
  const char* sign;
};

class SnoozeTest : public AlarmTest, public testing::WithParamInterface<SnoozeCase> {};

TEST_P(SnoozeTest, SilencesTheBeepAndRingsAgainTenMinutesLater) {
  const SnoozeCase& snooze = GetParam();
  AlarmClock& alarm = *program_.alarm();
  TickAt("06:29:59");
  ClickAlarmButton();
  TickAt(snooze.rung_at);
  ASSERT_EQ(alarm.state(), AlarmState::kRinging);
  EXPECT_FALSE(ControlWidget(toolkit_, kSnoozeSign)->isVisible());

  alarm.Snooze();
  EXPECT_EQ(alarm.state(), AlarmState::kSnoozed);
  ExpectSilence();
  EXPECT_EQ(ButtonText(), "Disable Alarm");
  EXPECT_TRUE(SpinBoxesDisabled());
  EXPECT_TRUE(ControlWidget(toolkit_, kSnoozeSign)->isVisible());
  EXPECT_EQ(toolkit_.ControlText(kSnoozeSign), snooze.sign);

  TickAt(snooze.quiet_at);
  EXPECT_EQ(alarm.state(), AlarmState::kSnoozed);
  ExpectSilence();
  TickAt(snooze.rings_at);
  EXPECT_EQ(ButtonText(), "ALARM");
  EXPECT_FALSE(ControlWidget(toolkit_, kSnoozeSign)->isVisible());
  ExpectBeepHeard();

  ClickAlarmButton();
  EXPECT_EQ(ButtonText(), "Enable Alarm");
  ExpectSilence();
}

INSTANTIATE_TEST_SUITE_P(Snoozes, SnoozeTest,
                         testing::Values(SnoozeCase{"AtTheRing", "06:30:01", "06:40:01", "06:40:02",
                                                    "Rings again at 06:40"},
                                         SnoozeCase{"AcrossMidnight", "day 1, 23:55:30",
                                                    "day 2, 00:05:30", "day 2, 00:05:31",
                                                    "Rings again at 00:05"}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(AlarmTest, SnoozedAlarmSwitchedOffByItsButtonNeverRingsAgain) {
  ExpectTheDefaultAlarmToRingAt063001();
  program_.alarm()->Snooze();
  ClickAlarmButton();
  EXPECT_EQ(ButtonText(), "Enable Alarm");
  EXPECT_FALSE(ControlWidget(toolkit_, kSnoozeSign)->isVisible());
  TickAt("06:40:02");
  EXPECT_EQ(ButtonText(), "Enable Alarm");
  ExpectSilence();
}

// The media keys while the alarm rings, from the bus as on Linux or as the
// window's events as on Windows: the player plays "Alarm — 06:30", and Stop,
// Pause or PlayPause silence the beep and leave the rows playing.
TEST_F(AlarmTest, EveryMediaKeyThatStopsSilencesTheRingingAlarmOnly) {
  MediaKeys& keys = *program_.media_keys();
  struct Key {
    const char* name;
    void (MediaKeys::*from_bus)();
    MediaKey key;
  };
  const Key kKeys[] = {{"Stop", &MediaKeys::Stop, MediaKey::kStop},
                       {"Pause", &MediaKeys::Pause, MediaKey::kPause},
                       {"PlayPause", &MediaKeys::PlayPause, MediaKey::kPlayPause}};
  for (const Key& key : kKeys) {
    for (const bool as_window_event : {false, true}) {
      SCOPED_TRACE(std::string(key.name) + (as_window_event ? " as the window's event" : ""));
      program_.HandleEvent({EventKind::kControl, kMainWindow, PlayButton(1).value});
      ExpectTheDefaultAlarmToRingAt063001();
      const PlayerState ringing = keys.Player();
      EXPECT_EQ(ringing.status, PlaybackStatus::kPlaying);
      EXPECT_EQ(ringing.title, "Alarm \u2014 06:30");
      if (as_window_event) {
        program_.HandleEvent({EventKind::kMediaKey, kMainWindow, static_cast<int32_t>(key.key)});
      } else {
        (keys.*key.from_bus)();
      }
      EXPECT_EQ(ButtonText(), "Enable Alarm");
      EXPECT_FALSE(audio_->IsSlotLoaded(kAlarmSound));
      EXPECT_TRUE(program_.rows()->RowPlaying(1));
      EXPECT_EQ(keys.Player().title, "Brown Noise");
      program_.HandleEvent({EventKind::kControl, kMainWindow, StopButton(1).value});
    }
  }
}

// What the notification says while the alarm rings, is snoozed, or is kept
// without the window; none while the window shows an alarm that is only set.
TEST_F(AlarmTest, TheNotificationFollowsTheAlarm) {
  const AlarmAlerts& alerts = *program_.alarm_alerts();
  EXPECT_EQ(alerts.NotificationFor(false), Notification{});
  TickAt("06:29:59");
  ClickAlarmButton();
  EXPECT_EQ(alerts.NotificationFor(false), Notification{});
  const Notification kept = alerts.NotificationFor(true);
  EXPECT_EQ(kept.summary, "Alarm set for 06:30");
  EXPECT_EQ(kept.body, "Lullbrook Compact runs on without its window until the alarm has rung.");
  EXPECT_EQ(kept.actions, (std::vector<NotificationAction>{{"stop", "Switch Off"}}));

  TickAt("06:30:01");
  const Notification ringing = alerts.NotificationFor(false);
  EXPECT_EQ(ringing.summary, "Alarm");
  EXPECT_EQ(ringing.body, "The alarm was due at 06:30.");
  EXPECT_EQ(ringing.urgency, NotificationUrgency::kCritical);
  EXPECT_EQ(ringing.actions,
            (std::vector<NotificationAction>{{"stop", "Stop"}, {"snooze", "Snooze 10 minutes"}}));
  clock_.Set(At("06:31:10"));
  program_.alarm()->Snooze();
  const Notification snoozed = alerts.NotificationFor(false);
  EXPECT_EQ(snoozed.summary, "Alarm snoozed");
  EXPECT_EQ(snoozed.body, "The alarm rings again at 06:41.");
  EXPECT_EQ(snoozed.urgency, NotificationUrgency::kNormal);
}

// Closing MainWindow with the alarm on asks first; each answer, and a close
// with the alarm off, which asks nothing.
struct CloseCase {
  const char* name;
  bool alarm_on;
  const char* button;  // pressed in the box; null when none should show
  bool ends;
  bool windowless;
};

class CloseWithAlarmTest : public AlarmTest, public testing::WithParamInterface<CloseCase> {};

TEST_P(CloseWithAlarmTest, AsksOnlyWithTheAlarmOnAndDoesWhatTheAnswerSays) {
  const CloseCase& close = GetParam();
  int asked = 0;
  std::string text;
  test_support::MessageBoxWatcher watcher([&](QMessageBox& box) {
    ++asked;
    text = box.text().toStdString();
    for (QAbstractButton* button : box.buttons()) {
      if (button->text() == close.button) button->click();
    }
  });
  TickAt("06:00:00");
  program_.HandleEvent({EventKind::kControl, kMainWindow, PlayButton(1).value});
  if (close.alarm_on) ClickAlarmButton();

  const bool goes_on = program_.HandleEvent({EventKind::kCloseRequest, kMainWindow, -1});
  EXPECT_EQ(asked, close.button == nullptr ? 0 : 1);
  if (close.button != nullptr)
    EXPECT_NE(text.find("The alarm is set for 06:30."), std::string::npos);
  EXPECT_EQ(goes_on, !close.ends);
  EXPECT_EQ(program_.windowless(), close.windowless);
  EXPECT_EQ(WindowWidget(toolkit_, kMainWindow)->isVisible(), !close.windowless);
  if (close.windowless) EXPECT_FALSE(program_.rows()->RowPlaying(1));
}

INSTANTIATE_TEST_SUITE_P(Answers, CloseWithAlarmTest,
                         testing::Values(CloseCase{"AlarmOff", false, nullptr, true, false},
                                         CloseCase{"KeepAlarm", true, "&Keep Alarm", false, true},
                                         CloseCase{"Quit", true, "&Quit", true, false},
                                         CloseCase{"Cancel", true, "Cancel", false, false}),
                         [](const auto& info) { return std::string(info.param.name); });

// Kept without the window, the program ends once the alarm is off: here the
// media keys' Stop on the ringing alarm, which brought the window back.
TEST_F(AlarmTest, WithoutTheWindowTheProgramEndsOnceTheAlarmIsSilenced) {
  test_support::MessageBoxWatcher keep([](QMessageBox& box) { box.buttons().front()->click(); });
  TickAt("06:29:59");
  ClickAlarmButton();
  ASSERT_TRUE(program_.HandleEvent({EventKind::kCloseRequest, kMainWindow, -1}));
  ASSERT_TRUE(program_.windowless());
  EXPECT_FALSE(WindowWidget(toolkit_, kMainWindow)->isVisible());
  TickAt("06:30:01");
  ExpectBeepHeard();
  EXPECT_TRUE(WindowWidget(toolkit_, kMainWindow)->isVisible()) << "back to be silenced there";
  program_.media_keys()->Stop();
  ExpectSilence();
  const std::optional<ToolkitEvent> end = toolkit_.TakeEventIfAny();
  ASSERT_TRUE(end.has_value());
  EXPECT_FALSE(program_.HandleEvent(*end));
}

// The window that came back to a ring asks again when closed with the alarm
// snoozed, and keeping it hides the window again with the snooze kept.
TEST_F(AlarmTest, TheWindowBackForARingAsksAgainWhenClosedWhileSnoozed) {
  int asked = 0;
  test_support::MessageBoxWatcher keep([&](QMessageBox& box) {
    ++asked;
    box.buttons().front()->click();
  });
  TickAt("06:29:59");
  ClickAlarmButton();
  ASSERT_TRUE(program_.HandleEvent({EventKind::kCloseRequest, kMainWindow, -1}));
  TickAt("06:30:01");
  program_.alarm()->Snooze();
  EXPECT_TRUE(program_.HandleEvent({EventKind::kCloseRequest, kMainWindow, -1}));
  EXPECT_EQ(asked, 2);
  EXPECT_FALSE(WindowWidget(toolkit_, kMainWindow)->isVisible());
  EXPECT_EQ(program_.alarm()->state(), AlarmState::kSnoozed);
  TickAt("06:40:02");
  ExpectBeepHeard();
}

TEST_F(AlarmTest, TheSessionsEndQuitsWithoutAskingWhateverTheAlarm) {
  int asked = 0;
  test_support::MessageBoxWatcher watcher([&](QMessageBox& box) {
    ++asked;
    box.reject();
  });
  TickAt("06:29:59");
  ClickAlarmButton();
  program_.RequestEnd();
  const std::optional<ToolkitEvent> end = toolkit_.TakeEventIfAny();
  ASSERT_TRUE(end.has_value());
  EXPECT_FALSE(program_.HandleEvent(*end));
  EXPECT_EQ(asked, 0);
}

}  // namespace
}  // namespace lullbrook
