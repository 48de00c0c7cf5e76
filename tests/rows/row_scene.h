#pragma once

#include <array>
#include <cstdint>
#include <span>

#include "assets/picture_files.h"
#include "rows/row_sliders.h"
#include "rows/sound_rows.h"
#include "synth/sound_catalogue.h"
#include "ui/qt/widget_access.h"
#include "ui/toolkit.h"

namespace lullbrook::test_support {

// The numbers the rows' tests hand SoundRows: row r's in a group of their
// own from 100 + 10 r, unlike the program's blocks of one kind each, so that
// the rows are seen to take whatever numbers they are given.
inline constexpr WindowId kRowsWindow{0};
inline constexpr PictureId kPlayingImage{19};
inline constexpr PictureId kPlayImage{21};
inline constexpr ControlId kNotARowControl{100};

constexpr int32_t GroupOf(int32_t row) { return 100 + 10 * row; }
constexpr ControlId SoundChooser(int32_t row) { return {GroupOf(row)}; }
constexpr ControlId PlayButton(int32_t row) { return {GroupOf(row) + 1}; }
constexpr ControlId StopButton(int32_t row) { return {GroupOf(row) + 2}; }
constexpr ControlId RateSlider(int32_t row) { return {GroupOf(row) + 3}; }
constexpr ControlId VolumeSlider(int32_t row) { return {GroupOf(row) + 4}; }
constexpr SlotId SlotOfRow(int32_t row) { return {GroupOf(row) + 5}; }

inline constexpr std::array<RowControls, kRowCount> kRowControls = [] {
  std::array<RowControls, kRowCount> rows{};
  for (int32_t row = 1; row <= kRowCount; ++row) {
    rows[row - 1] = {SoundChooser(row), PlayButton(row),   StopButton(row),
                     RateSlider(row),   VolumeSlider(row), SlotOfRow(row)};
  }
  return rows;
}();
inline constexpr PlayPictures kPlayPictures{.play = kPlayImage, .playing = kPlayingImage};

// A window with the five rows' controls in it, as the main window holds them:
// each chooser offers the catalogue with its first entry chosen, the sliders
// stand at their start positions, and PLAY shows the program's PLAY picture.
// False when no window could be made.
inline bool OpenRowScene(Toolkit& toolkit) {
  toolkit.LoadPicture(kPlayImage, PictureFileBytes(PictureName::kPlayImage));
  toolkit.LoadPicture(kPlayingImage, PictureFileBytes(PictureName::kPlayingImage));
  if (!toolkit.OpenWindow(kRowsWindow, {0, 0, 600, 200}, "rows", {})) return false;
  for (int32_t row = 1; row <= kRowCount; ++row) {
    const int32_t y = (row - 1) * 36;
    toolkit.CreateDropDownList(SoundChooser(row), {0, y, 230, 36});
    for (const SoundCatalogueEntry& entry : SoundCatalogue())
      toolkit.AppendListEntry(SoundChooser(row), entry.text);
    toolkit.CreateImageButton(PlayButton(row), {230, y, 100, 36}, kPlayImage);
    toolkit.CreatePushButton(StopButton(row), {330, y, 100, 36}, "STOP");
    toolkit.CreateTrackBar(RateSlider(row), {431, y, 80, 36}, kRateMinimum, kRateMaximum);
    toolkit.SetControlValue(RateSlider(row), kRateStart);
    toolkit.CreateTrackBar(VolumeSlider(row), {511, y, 80, 36}, kVolumeMinimum, kVolumeMaximum);
    toolkit.SetControlValue(VolumeSlider(row), kVolumeStart);
  }
  return true;
}

}  // namespace lullbrook::test_support
