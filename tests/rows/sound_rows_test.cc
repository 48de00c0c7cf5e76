#include "rows/sound_rows.h"

#include <gtest/gtest.h>

#include "tests/rows/row_scene.h"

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
    toolkit_.SetControlText(SoundChooser(1), "Generate 46Hz Sine Wave");
  }

  Toolkit toolkit_;
  std::unique_ptr<AudioOutput> audio_ = AudioOutput::OpenLoopback();
  NoiseSource noise_;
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
  for (const Case& c : cases) {
    EXPECT_EQ(rows_.RowEvent(ControlId{c.control}), c.is_row_control) << "control " << c.control;
  }
  for (int32_t row = 1; row <= kRowCount; ++row) EXPECT_FALSE(rows_.RowPlaying(row));
}

TEST_F(SoundRowsTest, EachBlockReachesItsOwnRowsHandler) {
  rows_.RowEvent(PlayButton(1));
  EXPECT_TRUE(rows_.RowPlaying(1));
  EXPECT_TRUE(audio_->IsSlotPlaying(SlotOfRow(1)));
  toolkit_.SetControlValue(RateSlider(1), 7);
  rows_.RowEvent(SoundChooser(1));
  EXPECT_EQ(toolkit_.ControlValue(RateSlider(1)), 441);
  rows_.RowEvent(StopButton(1));
  EXPECT_FALSE(rows_.RowPlaying(1));
  EXPECT_FALSE(audio_->IsSlotLoaded(SlotOfRow(1)));
}

TEST_F(SoundRowsTest, ANumberOfNoRowStopsADebugBuildAndPlaysNothingElse) {
  for (const int32_t row : {0, kRowCount + 1}) {
    SCOPED_TRACE(row);
    EXPECT_DEBUG_DEATH(EXPECT_FALSE(rows_.RowPlaying(row)), "numbered");
  }
}

}  // namespace
}  // namespace lullbrook
