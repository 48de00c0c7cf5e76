#include "app/main_window.h"

#include <span>
#include <string>
#include <utility>

#include "app/numbering.h"
#include "assets/picture_files.h"
#include "rows/row_sliders.h"
#include "synth/sound_catalogue.h"

namespace lullbrook {
namespace {

constexpr int32_t kRowsHeight = kRowCount * kBandHeight;
constexpr int32_t kMainWindowHeight = kRowsHeight + 134;

constexpr int32_t kChooserX = 0;
constexpr int32_t kChooserWidth = 230;
constexpr int32_t kPlayX = 230;
constexpr int32_t kStopX = 330;
constexpr int32_t kButtonWidth = 100;
// The slider column starts one pixel right of the STOP buttons' edge.
constexpr int32_t kRateX = 431;
constexpr int32_t kVolumeX = 511;
constexpr int32_t kSliderWidth = 80;

constexpr int32_t kSpinWidth = 107;
constexpr int32_t kClockX = 215;
constexpr int32_t kClockWidth = 215;
// The snooze sign's top below the clock's: under the time's 24-point digits.
constexpr int32_t kSnoozeSignDrop = 44;
constexpr int32_t kTermsNoticeHeight = 25;
constexpr int32_t kTermsNoticeRise = 19;  // from the inner area's bottom

constexpr int32_t kSmallFontPoints = 9;
constexpr int32_t kClockFontPoints = 24;

constexpr std::string_view kTermsNoticeText =
    "Using Lullbrook means you accept the licence shown under Help/About.";

void LoadPicture(Toolkit& toolkit, PictureId number, PictureName name) {
  toolkit.LoadPicture(number, PictureFileBytes(name));
  toolkit.AddDoubleSizePicture(number, DoubleSizePictureFileBytes(name));
}

int32_t RowTop(int32_t row) { return (row - 1) * kBandHeight; }

// Five controls look alike in every row, so each one's spoken name says which
// row it belongs to: "Row 2 volume".
void NameRowControls(Toolkit& toolkit, int32_t row) {
  const std::pair<ControlId, std::string_view> kControls[] = {
      {SoundChooser(row), "sound"}, {PlayButton(row), "play"},     {StopButton(row), "stop"},
      {RateSlider(row), "rate"},    {VolumeSlider(row), "volume"},
  };
  const std::string prefix = "Row " + std::to_string(row) + " ";
  for (const auto& [control, what] : kControls) {
    toolkit.SetControlAccessibleName(control, prefix + std::string(what));
  }
}

// Where each slider stands, in the tooltip and in what a screen reader says:
// "44100 samples per second", "volume 100".
void DescribeRowSliders(Toolkit& toolkit, int32_t row) {
  toolkit.DescribeTrackBarPosition(RateSlider(row), [](int32_t position) {
    return std::to_string(SamplesPerSecondAt(position)) + " samples per second";
  });
  toolkit.DescribeTrackBarPosition(
      VolumeSlider(row), [](int32_t position) { return "volume " + std::to_string(position); });
}

}  // namespace

void LoadMainWindowPictures(Toolkit& toolkit) {
  LoadPicture(toolkit, kPlayingImage, PictureName::kPlayingImage);
  LoadPicture(toolkit, kStopImage, PictureName::kStopImage);
  LoadPicture(toolkit, kPlayImage, PictureName::kPlayImage);
  toolkit.SetApplicationIcon(PictureFileBytes(PictureName::kApplicationIcon),
                             DoubleSizePictureFileBytes(PictureName::kApplicationIcon));
  toolkit.SetDesktopEntryName(kApplicationId);
}

void LoadAboutPicture(Toolkit& toolkit) {
  LoadPicture(toolkit, kAboutImage, PictureName::kAboutImage);
}

void LoadPictures(Toolkit& toolkit) {
  LoadMainWindowPictures(toolkit);
  LoadAboutPicture(toolkit);
}

void LoadFonts(Toolkit& toolkit) {
  toolkit.LoadFont(kSmallFont, "Lucida Console", kSmallFontPoints, false);
  toolkit.LoadFont(kClockFont, "Courier New", kClockFontPoints, true);
}

bool OpenMainWindow(Toolkit& toolkit, bool shown) {
  if (!toolkit.OpenWindow(
          kMainWindow, {0, 0, kMainWindowWidth, kMainWindowHeight}, kMainWindowTitle,
          WindowStyle{.minimise_box = true, .owns_message_boxes = true, .hidden = !shown})) {
    return false;
  }
  toolkit.AddCloseShortcut(kMainWindow, "Ctrl+Q", kMainWindow, ShortcutReach::kEveryWindow);
  return true;
}

void CreateRowControls(Toolkit& toolkit) {
  for (int32_t row = 1; row <= kRowCount; ++row) {
    const int32_t y = RowTop(row);
    toolkit.CreateDropDownList(SoundChooser(row), {kChooserX, y, kChooserWidth, kBandHeight});
    toolkit.CreateImageButton(PlayButton(row), {kPlayX, y, kButtonWidth, kBandHeight}, kPlayImage);
    toolkit.CreateImageButton(StopButton(row), {kStopX, y, kButtonWidth, kBandHeight}, kStopImage);
    toolkit.CreateTrackBar(RateSlider(row), {kRateX, y, kSliderWidth, kBandHeight}, kRateMinimum,
                           kRateMaximum);
    toolkit.SetControlValue(RateSlider(row), kRateStart);
    toolkit.CreateTrackBar(VolumeSlider(row), {kVolumeX, y, kSliderWidth, kBandHeight},
                           kVolumeMinimum, kVolumeMaximum);
    toolkit.SetControlValue(VolumeSlider(row), kVolumeStart);
    NameRowControls(toolkit, row);
    DescribeRowSliders(toolkit, row);
  }
  toolkit.CreateStaticText(kRateLabel, {kRateX, kRowsHeight, kSliderWidth, kBandHeight}, "RATE");
  toolkit.CreateStaticText(kVolumeLabel, {kVolumeX, kRowsHeight, kSliderWidth, kBandHeight},
                           "VOLUME");
}

void FillSoundChoosers(Toolkit& toolkit) {
  for (int32_t row = 1; row <= kRowCount; ++row) {
    for (const SoundCatalogueEntry& entry : SoundCatalogue()) {
      toolkit.AppendListEntry(SoundChooser(row), entry.text);
    }
    toolkit.SetControlText(SoundChooser(row), SoundCatalogue().front().text);
  }
}

void CreateHelpAndAlarmButtons(Toolkit& toolkit) {
  const int32_t half = toolkit.InnerWidth(kMainWindow) / 2;
  const int32_t y = (kRowCount + 2) * kBandHeight;
  toolkit.CreatePushButton(kHelpButton, {half, y, half, kBandHeight}, "Help/About ");
  toolkit.SetControlAccessibleName(kHelpButton, "Help and about");
  toolkit.SetButtonShortcut(kHelpButton, "F1");
  // AlarmButton is spoken by its text, which tells whether the alarm rings.
  toolkit.CreatePushButton(kAlarmButton, {0, y, half, kBandHeight}, "Enable Alarm");
}

// Spoken by the time it shows, so a screen reader hears the clock itself.
// The sleep timer's sign takes the free band right of the clock, under RATE
// and VOLUME; the snooze sign the lower half of the clock's own box, below
// the time, so that no control moves.
void CreateClockText(Toolkit& toolkit, std::string_view clock_text) {
  toolkit.CreateStaticText(kClockText, {kClockX, kRowsHeight, kClockWidth, 2 * kBandHeight},
                           clock_text);
  toolkit.CreateStaticText(kSleepTimerSign,
                           {kRateX, kRowsHeight + kBandHeight, 2 * kSliderWidth, kBandHeight}, "");
  toolkit.CreateStaticText(kSnoozeSign,
                           {kClockX, kRowsHeight + kSnoozeSignDrop, kClockWidth, kBandHeight}, "");
}

void CreateAlarmTimeControls(Toolkit& toolkit) {
  const int32_t spin_y = kRowsHeight;
  const int32_t label_y = kRowsHeight + kBandHeight;
  toolkit.CreateSpinBox(kHourSpin, {0, spin_y, kSpinWidth, kBandHeight}, 0, 23);
  toolkit.CreateSpinBox(kMinuteSpin, {kSpinWidth, spin_y, kSpinWidth, kBandHeight}, 0, 59);
  toolkit.SetControlAccessibleName(kHourSpin, "Alarm hour");
  toolkit.SetControlAccessibleName(kMinuteSpin, "Alarm minute");
  toolkit.CreateStaticText(kHourLabel, {0, label_y, kSpinWidth, kBandHeight}, "HOUR");
  toolkit.CreateStaticText(kMinuteLabel, {kSpinWidth, label_y, kSpinWidth, kBandHeight}, "MINUTE");
  toolkit.SetControlValue(kHourSpin, 6);
  toolkit.SetControlValue(kMinuteSpin, 30);
}

void CreateTermsNotice(Toolkit& toolkit) {
  const int32_t width = toolkit.InnerWidth(kMainWindow);
  const int32_t height = toolkit.InnerHeight(kMainWindow);
  // The box reaches below the inner area; its one line stays inside.
  toolkit.CreateStaticText(kTermsNotice, {0, height - kTermsNoticeRise, width, kTermsNoticeHeight},
                           kTermsNoticeText);
}

void SetMainWindowFonts(Toolkit& toolkit) {
  if (toolkit.IsFontLoaded(kSmallFont)) toolkit.SetControlFont(kTermsNotice, kSmallFont);
  toolkit.SetControlFont(kClockText, kClockFont);
}

}  // namespace lullbrook
