#pragma once

#include <string_view>

#include "desktop/identity.h"
#include "ui/toolkit.h"

namespace lullbrook {

// MainWindow and its controls, built step by step in the order start-up
// follows. Creation order is Tab order, so each step creates its controls in
// exactly the order listed.

inline constexpr std::string_view kMainWindowTitle = kApplicationName;
inline constexpr int32_t kMainWindowWidth = 590;
inline constexpr int32_t kBandHeight = 36;  // one row, one band of the lower part

// PlayingImage, StopImage, PlayImage, then the application icon, each with
// its drawing at twice the size for screens of high pixel density, and the
// desktop entry the windows belong to: what the first frame shows.
// A picture that fails to decode is left out: nothing shows where it would.
void LoadMainWindowPictures(Toolkit& toolkit);
// AboutImage, with its drawing at twice the size, which only the Help window
// shows. It alone takes longer to decode than all the others, so start-up
// loads it once the first frame is on the screen.
void LoadAboutPicture(Toolkit& toolkit);
// Every picture: the main window's, then AboutImage.
void LoadPictures(Toolkit& toolkit);
// SmallFont, then ClockFont.
void LoadFonts(Toolkit& toolkit);
// Fixed size, minimise box, centred; Ctrl+Q in any window asks to close it.
// Shown at once unless `shown` is false. False when no window could be made.
bool OpenMainWindow(Toolkit& toolkit, bool shown = true);
// Row by row: chooser, PLAY, STOP, rate and volume sliders at their start
// positions; then the RATE and VOLUME captions.
void CreateRowControls(Toolkit& toolkit);
// Every chooser gets the catalogue's entries and selects the first.
void FillSoundChoosers(Toolkit& toolkit);
// HelpButton on the right half, then AlarmButton on the left half.
void CreateHelpAndAlarmButtons(Toolkit& toolkit);
// ClockText, the sleep timer's sign and the snooze sign.
void CreateClockText(Toolkit& toolkit, std::string_view clock_text);
// HourSpin, MinuteSpin and their captions, then their values 6 and 30.
void CreateAlarmTimeControls(Toolkit& toolkit);
void CreateTermsNotice(Toolkit& toolkit);
// SmallFont on TermsNotice when it loaded; ClockFont on ClockText.
void SetMainWindowFonts(Toolkit& toolkit);

}  // namespace lullbrook
