#include "rows/sound_rows.h"

#include <gtest/gtest.h>

#include <QPushButton>

#include "tests/rows/row_scene.h"
#include "tests/support/rationed_memory.h"

namespace lullbrook {
namespace {

using test_support::kPlayImage;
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

  QImage PictureOf(int32_t row) {
    auto* button = qobject_cast<QPushButton*>(ControlWidget(toolkit_, PlayButton(row)));
    return button->icon().pixmap(button->iconSize()).toImage();
  }

  Toolkit toolkit_;
  std::unique_ptr<AudioOutput> audio_ = AudioOutput::OpenLoopback();
  NoiseSource noise_;
  RationedMemory memory_;
  SoundRows rows_{toolkit_, *audio_, noise_, kRowControls, kPlayPictures, &memory_};
};

TEST_F(SoundRowsTest, ASoundThatCannotBeGeneratedLeavesTheRowStoppedAndItsSlotEmpty) {
  const QImage play_picture = PictureOf(1);
  memory_.allow = false;
  rows_.PlayPressed(1);
  EXPECT_FALSE(rows_.RowPlaying(1));
  EXPECT_FALSE(audio_->IsSlotLoaded(SlotOfRow(1)));
  EXPECT_EQ(PictureOf(1), play_picture);

  // Playing, then a PLAY whose new sound cannot be had: silent and stopped.
  memory_.allow = true;
  rows_.PlayPressed(1);
  ASSERT_TRUE(rows_.RowPlaying(1));
  EXPECT_NE(PictureOf(1), play_picture);
  memory_.allow = false;
  rows_.PlayPressed(1);
  EXPECT_FALSE(rows_.RowPlaying(1));
  EXPECT_FALSE(audio_->IsSlotLoaded(SlotOfRow(1)));
  toolkit_.SetButtonPicture(PlayButton(2), kPlayImage);
  EXPECT_EQ(PictureOf(1), PictureOf(2));
}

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
