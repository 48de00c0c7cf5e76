/*
 * Drives SoundRows on the offscreen controls made by OpenRowScene, with a loopback AudioOutput
 * whose Render lets tests measure what the mixer would play. The tests route control numbers
 * through RowEvent and compare a row's play and stop state with its audio slot. They check that
 * out-of-range row numbers fail in debug builds. They also measure how the master volume changes a
 * row's tone while a beep on the alarm stream is left alone. SetUp chooses row 1's sound before
 * any test presses PLAY.
 */
#include "rows/sound_rows.h"

#include <gtest/gtest.h>

#include <QPushButton>
#include <cmath>
#include <limits>
#include <string>
#include <vector>

#include "tests/rows/row_scene.h"
#include "tests/support/signal_measures.h"
#include "tests/support/wav_image_builder.h"

namespace lullbrook {
namespace {

using test_support::kPlayPictures;
using test_support::kRowControls;
using test_support::PlayButton;
using test_support::RateSlider;
using test_support::SlotOfRow;
using test_support::SoundChooser;
using test_support::StopButton;
using test_support::VolumeSlider;

class SoundRowsTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(test_support::OpenRowScene(toolkit_));
    // Chosen by its text, so row 1 plays this tone unless a test chooses again.
    toolkit_.SetControlText(SoundChooser(1), "Generate 46Hz Sine Wave");
  }

  Toolkit toolkit_;
  std::unique_ptr<AudioOutput> audio_ = AudioOutput::OpenLoopback();
  NoiseSource noise_;
  // Declared after toolkit_, audio_ and noise_, so SoundRows is given members that already exist.
  SoundRows rows_{toolkit_, *audio_, noise_, kRowControls, kPlayPictures};
};

TEST_F(SoundRowsTest, RowEventAnswersForRowControlsOnly) {
  struct Case {
    int32_t control;
    bool is_row_control;
  };
  // Numbers, since some are not controls: a row's slot number raises no row event.
  const Case cases[] = {{SoundChooser(1).value, true},
                        {VolumeSlider(kRowCount).value, true},
                        {StopButton(3).value, true},
                        {test_support::kNotARowControl.value, false},
                        {SlotOfRow(1).value, false},
                        {SlotOfRow(kRowCount).value, false},
                        {VolumeSlider(kRowCount).value + 1, false}};
  // Slot numbers fall inside a row's group of numbers yet are not controls. One past the last
  // row's VOLUME slider lies outside every row.
  for (const Case& c : cases) {
    EXPECT_EQ(rows_.RowEvent(ControlId{c.control}), c.is_row_control) << "control " << c.control;
  }
  // Routing events must not start any row.
  for (int32_t row = 1; row <= kRowCount; ++row) EXPECT_FALSE(rows_.RowPlaying(row));
}

TEST_F(SoundRowsTest, EachBlockReachesItsOwnRowsHandler) {
  rows_.RowEvent(PlayButton(1));
  EXPECT_TRUE(rows_.RowPlaying(1));
  EXPECT_TRUE(audio_->IsSlotPlaying(SlotOfRow(1)));
  // Setting RATE to 7 first lets the chooser event be seen moving it to 441.
  toolkit_.SetControlValue(RateSlider(1), 7);
  rows_.RowEvent(SoundChooser(1));
  EXPECT_EQ(toolkit_.ControlValue(RateSlider(1)), 441);
  rows_.RowEvent(StopButton(1));
  EXPECT_FALSE(rows_.RowPlaying(1));
  // STOP must unload the row's slot, not only stop it playing.
  EXPECT_FALSE(audio_->IsSlotLoaded(SlotOfRow(1)));
}

TEST_F(SoundRowsTest, ANumberOfNoRowStopsADebugBuildAndPlaysNothingElse) {
  for (const int32_t row : {0, kRowCount + 1}) {
    SCOPED_TRACE(row);
    // Rows are numbered 1..kRowCount. Both 0 and kRowCount + 1 must fail a debug check whose
    // message holds "numbered", and otherwise RowPlaying answers false.
    EXPECT_DEBUG_DEATH(EXPECT_FALSE(rows_.RowPlaying(row)), "numbered");
  }
}

// The master volume scales every row's sound in the program's own mix, on top
// of its VOLUME, and keeps to 0..1; a row played afterwards takes it too. The
// alarm's beep, on its own stream, keeps its written level throughout.
TEST_F(SoundRowsTest, TheMasterVolumeScalesEveryRowButNotTheBeep) {
  constexpr int32_t kRate = 44100;
  constexpr double kBeepHz = 350.0;
  constexpr double kBeepAmplitude = 8000.0;
  // Slot 8 is below every row's slot (115, 125, …), so the beep takes no row's slot.
  constexpr SlotId kBeep{8};
  const std::vector<int16_t> beep = test_support::SineSamples(kBeepHz, kBeepAmplitude, kRate);
  ASSERT_TRUE(audio_->LoadSlot(kBeep, test_support::MonoImage(beep), Stream::kAlarm));
  audio_->PlaySlot(kBeep, Looping::kForever, 100);
  toolkit_.SetControlText(SoundChooser(1), "Generate 440Hz Sine Wave");
  toolkit_.SetControlValue(VolumeSlider(1), 50);
  // The levels of row 1's tone and of the beep, once a change has settled.
  const auto hear = [this] {
    // 0.6 s of interleaved stereo is rendered, and only the last 0.5 s of the left channel is
    // measured, after any change has settled.
    std::vector<int16_t> stereo(static_cast<size_t>(kRate * 6 / 10) * 2);
    audio_->Render(stereo);
    const std::vector<int16_t> left = test_support::ChannelOf(stereo, 0);
    const std::span<const int16_t> settled(left.end() - kRate / 2, left.end());
    return std::pair(test_support::AmplitudeAt(settled, 440.0, kRate),
                     test_support::AmplitudeAt(settled, kBeepHz, kRate));
  };
  rows_.PlayPressed(1);
  const auto [row_full, beep_full] = hear();
  // At VOLUME 50 the row measures about 14000 before any master volume is set.
  ASSERT_NEAR(row_full, 14000.0, 50.0);
  ASSERT_NEAR(beep_full, kBeepAmplitude, 50.0);

  const struct {
    double asked;
    double kept;
  } kMasterVolumes[] = {{0.5, 0.5},  {0.1, 0.1}, {0.0, 0.0},
                        {-0.5, 0.0}, {1.7, 1.0}, {std::numeric_limits<double>::quiet_NaN(), 1.0},
                        {0.25, 0.25}};
  for (const auto& master : kMasterVolumes) {
    SCOPED_TRACE("master volume " + std::to_string(master.asked));
    rows_.SetMasterVolume(master.asked);
    EXPECT_EQ(rows_.MasterVolume(), master.kept);
    const auto [row, beeping] = hear();
    // The allowance is 2 plus 0.5 % of the expected level, so the master-0 case still has a small
    // margin.
    EXPECT_NEAR(row, row_full * master.kept, 2.0 + 0.005 * row_full * master.kept);
    EXPECT_NEAR(beeping, beep_full, 0.005 * beep_full);
  }
  // Played afresh, and moved by its slider, the row keeps to the master volume.
  rows_.PlayPressed(1);
  toolkit_.SetControlValue(VolumeSlider(1), 100);
  rows_.VolumeMoved(1);
  // VOLUME 100 is twice the 50 that row_full was measured at, and the last master volume still
  // applies: 2 × row_full × 0.25.
  EXPECT_NEAR(hear().first, 2 * row_full * 0.25, 0.01 * row_full);
}

}  // namespace
}  // namespace lullbrook
