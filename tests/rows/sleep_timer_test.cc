#include "rows/sleep_timer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "rows/sound_rows.h"
#include "tests/rows/row_scene.h"
#include "tests/support/settable_local_time.h"
#include "tests/support/signal_measures.h"

namespace lullbrook {
namespace {

using test_support::kPlayPictures;
using test_support::kRowControls;
using test_support::SlotOfRow;
using test_support::SoundChooser;
using test_support::VolumeSlider;

constexpr int32_t kRate = 44100;
constexpr double kRowOneHz = 440.0;
constexpr double kRowTwoHz = 46.0;
// Low enough together that the mix never reaches the limiter, which would
// hide the start of a fade of loud rows.
constexpr int32_t kRowOneVolume = 60;
constexpr int32_t kRowTwoVolume = 25;

// An amplitude ratio in decibels.
double DecibelsOf(double ratio) { return 20.0 * std::log10(ratio); }

// The playing rows on real offscreen controls and the real mixer rendering
// into memory: row 1 a 440 Hz tone, row 2 a 46 Hz tone.
class SleepTimerTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(test_support::OpenRowScene(toolkit_));
    toolkit_.SetControlText(SoundChooser(1), "Generate 440Hz Sine Wave");
    toolkit_.SetControlText(SoundChooser(2), "Generate 46Hz Sine Wave");
    toolkit_.SetControlValue(VolumeSlider(1), kRowOneVolume);
    toolkit_.SetControlValue(VolumeSlider(2), kRowTwoVolume);
    rows_.PlayPressed(1);
    rows_.PlayPressed(2);
    ASSERT_TRUE(rows_.RowPlaying(1) && rows_.RowPlaying(2));
  }

  // The levels of the two rows' tones in what the mixer plays next, once a
  // change of gain has settled: over half a second, which holds whole periods
  // of both tones, so that neither leaks into the other's measure.
  struct Levels {
    double row_one;
    double row_two;
  };
  Levels Hear() {
    std::vector<int16_t> stereo(static_cast<size_t>(kRate * 6 / 10) * 2);
    audio_->Render(stereo);
    const std::vector<int16_t> left = test_support::ChannelOf(stereo, 0);
    const std::span<const int16_t> settled(left.end() - kRate / 2, left.end());
    return {test_support::AmplitudeAt(settled, kRowOneHz, kRate),
            test_support::AmplitudeAt(settled, kRowTwoHz, kRate)};
  }

  // Silent once what the output still held when the rows stopped (its
  // look-ahead, a millisecond or two) has played.
  bool Silent() {
    std::vector<int16_t> stereo(static_cast<size_t>(kRate / 4) * 2);
    audio_->Render(stereo);
    const std::span<const int16_t> after(stereo.begin() + stereo.size() / 2, stereo.end());
    // The mixer's dither leaves a sample or two of noise at most.
    return test_support::PeakOf(after) <= 2;
  }

  // The timer started at `time`, and a tick read at `time`, as time passes to
  // it; a tick after the wall clock alone jumped to `time`.
  void StartAt(TimeOfDay time, int32_t minutes) {
    clock_.Set(time);
    timer_.Start(time, minutes);
  }
  void TickAt(TimeOfDay time) {
    clock_.Set(time);
    timer_.SleepTick(time);
  }
  void TickAfterJumpTo(TimeOfDay time) {
    clock_.Jump(time);
    timer_.SleepTick(time);
  }

  Toolkit toolkit_;
  std::unique_ptr<AudioOutput> audio_ = AudioOutput::OpenLoopback(kRate);
  NoiseSource noise_;
  SoundRows rows_{toolkit_, *audio_, noise_, kRowControls, kPlayPictures};
  SettableLocalTime clock_;
  SleepTimer timer_{rows_, clock_};
};

TimeOfDay At(int32_t hour, int32_t minute, int32_t second, int32_t day = 0) {
  return {hour, minute, second, day};
}

// Fifteen minutes from 22:00 stop at 22:15:00. Over the last 30 seconds
// every row's level falls evenly in loudness, by the same number of decibels
// each second (100 dB over the 30 s), whatever its slider's volume; the
// second before the end is already silent in 16-bit samples, so the stop
// cannot click. Then both rows stop as STOP stops them, the sliders stay where
// they were, and a row played afterwards sounds at its slider's level again.
TEST_F(SleepTimerTest, FadesEvenlyInDecibelsOverTheLastThirtySecondsThenStopsWithoutAClick) {
  StartAt(At(22, 0, 0), 15);
  TickAt(At(22, 14, 0));
  const Levels full = Hear();
  ASSERT_GT(full.row_one, 5000.0);
  ASSERT_GT(full.row_two, 2000.0);

  const struct {
    int32_t left;  // seconds to go
    double decibels;
  } kFade[] = {{31, 0.0},   {30, 0.0},   {27, -10.0}, {24, -20.0},
               {21, -30.0}, {18, -40.0}, {15, -50.0}, {12, -60.0}};
  for (const auto& step : kFade) {
    SCOPED_TRACE(std::to_string(step.left) + " s left");
    TickAt(At(22, 14, 60 - step.left));
    const Levels heard = Hear();
    EXPECT_NEAR(DecibelsOf(heard.row_one / full.row_one), step.decibels, 0.2);
    EXPECT_NEAR(DecibelsOf(heard.row_two / full.row_two), step.decibels, 0.5);
    EXPECT_TRUE(rows_.RowPlaying(1) && rows_.RowPlaying(2));
  }
  TickAt(At(22, 14, 59));
  EXPECT_TRUE(Silent()) << "one second before the end, at 96.7 dB down";
  EXPECT_TRUE(rows_.RowPlaying(1) && rows_.RowPlaying(2));

  TickAt(At(22, 15, 0));
  EXPECT_FALSE(rows_.RowPlaying(1));
  EXPECT_FALSE(rows_.RowPlaying(2));
  EXPECT_FALSE(audio_->IsSlotLoaded(SlotOfRow(1)));
  EXPECT_FALSE(audio_->IsSlotLoaded(SlotOfRow(2)));
  EXPECT_TRUE(Silent());
  EXPECT_FALSE(timer_.deadline().has_value());
  EXPECT_EQ(toolkit_.ControlValue(VolumeSlider(1)), kRowOneVolume);
  EXPECT_EQ(toolkit_.ControlValue(VolumeSlider(2)), kRowTwoVolume);
  rows_.PlayPressed(1);
  EXPECT_NEAR(DecibelsOf(Hear().row_one / full.row_one), 0.0, 0.1);
}

// The fade's level as a function of the time left, to the millisecond: a
// straight line in decibels, so every tick of the clock (five a second) steps
// down by as much as the one before.
TEST(SleepTimerFadeTest, FallsInAStraightLineOfDecibels) {
  const struct {
    int64_t left_ms;
    double decibels;
  } kLine[] = {{90'000, 0.0},           {30'000, 0.0},   {29'800, -2.0 / 3},
               {29'600, -4.0 / 3},      {15'000, -50.0}, {7'500, -75.0},
               {200, -100.0 + 2.0 / 3}, {0, -100.0},     {-1'000, -100.0}};
  for (const auto& point : kLine) {
    SCOPED_TRACE(std::to_string(point.left_ms) + " ms left");
    EXPECT_NEAR(SleepTimer::FadeDecibels(point.left_ms), point.decibels, 1e-9);
  }
}

// The minutes are measured as time passes, asleep included: a suspend past
// the end stops the rows at the first tick after it, while a wall clock set
// forward or back, or daylight saving's change, neither shortens nor
// lengthens them. The time of day shown for the end follows the wall clock.
TEST_F(SleepTimerTest, LastsItsMinutesWhateverTheWallClockDoes) {
  struct Step {
    TimeOfDay time;
    bool jump;  // the wall clock alone moved there
    bool playing;
    TimeOfDay shows;  // the end's time of day, while playing
  };
  const struct {
    const char* name;
    TimeOfDay started;
    int32_t minutes;
    std::vector<Step> steps;
  } cases[] = {
      {"resumed after a suspend past the end",
       At(22, 0, 0),
       15,
       {{At(22, 5, 0), false, true, At(22, 15, 0)}, {At(23, 40, 0), false, false, {}}}},
      {"clock set forward past the end",
       At(22, 0, 0),
       30,
       {{At(22, 1, 0), false, true, At(22, 30, 0)},
        {At(22, 45, 0), true, true, At(23, 14, 0)},
        {At(23, 13, 59), false, true, At(23, 14, 0)},
        {At(23, 14, 0), false, false, {}}}},
      {"clock set back 55 minutes",
       At(22, 0, 0),
       15,
       {{At(22, 5, 0), false, true, At(22, 15, 0)},
        {At(21, 10, 0), true, true, At(21, 20, 0)},
        {At(21, 19, 59), false, true, At(21, 20, 0)},
        {At(21, 20, 0), false, false, {}}}},
      {"daylight saving ends: the hour after 01:59:59 is 01:00 again",
       At(1, 50, 0),
       30,
       {{At(1, 59, 59), false, true, At(2, 20, 0)},
        {At(0, 59, 59), true, true, At(1, 20, 0)},
        {At(1, 19, 59), false, true, At(1, 20, 0)},
        {At(1, 20, 0), false, false, {}}}},
      {"daylight saving begins: the second after 01:59:59 is 03:00:00",
       At(1, 50, 0),
       30,
       {{At(1, 59, 59), false, true, At(2, 20, 0)},
        {At(2, 59, 59), true, true, At(3, 20, 0)},
        {At(3, 19, 59), false, true, At(3, 20, 0)},
        {At(3, 20, 0), false, false, {}}}},
      {"across midnight",
       At(23, 50, 0),
       15,
       {{At(23, 59, 59), false, true, At(0, 5, 0, 1)},
        {At(0, 4, 59, 1), false, true, At(0, 5, 0, 1)},
        {At(0, 5, 0, 1), false, false, {}}}},
      {"ninety minutes",
       At(12, 0, 0),
       90,
       {{At(13, 29, 59), false, true, At(13, 30, 0)}, {At(13, 30, 0), false, false, {}}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    rows_.PlayPressed(1);
    StartAt(c.started, c.minutes);
    for (const Step& step : c.steps) {
      SCOPED_TRACE(LocalSecondOf(step.time));
      if (step.jump) {
        TickAfterJumpTo(step.time);
      } else {
        TickAt(step.time);
      }
      EXPECT_EQ(rows_.RowPlaying(1), step.playing);
      EXPECT_EQ(timer_.deadline().has_value(), step.playing);
      if (step.playing && timer_.deadline()) {
        EXPECT_EQ(LocalSecondOf(*timer_.deadline()), LocalSecondOf(step.shows));
      }
    }
  }
}

// A timer cancelled, or started anew, in the middle of its fade gives the
// rows back their sliders' volumes; a cancelled timer stops nothing.
TEST_F(SleepTimerTest, CancelledOrRestartedDuringTheFadeTheRowsSoundAsTheSlidersSay) {
  TickAt(At(21, 0, 0));
  const Levels full = Hear();
  StartAt(At(21, 0, 0), 15);
  TickAt(At(21, 14, 50));
  ASSERT_LT(Hear().row_one, full.row_one * 0.4);
  StartAt(At(21, 14, 50), 30);
  EXPECT_NEAR(Hear().row_one / full.row_one, 1.0, 0.01);
  TickAt(At(21, 44, 40));
  ASSERT_LT(Hear().row_one, full.row_one * 0.4);
  timer_.Cancel();
  EXPECT_NEAR(Hear().row_one / full.row_one, 1.0, 0.01);
  EXPECT_NEAR(Hear().row_two / full.row_two, 1.0, 0.01);
  TickAt(At(23, 0, 0));
  EXPECT_TRUE(rows_.RowPlaying(1) && rows_.RowPlaying(2));
}

}  // namespace
}  // namespace lullbrook
