#pragma once

#include <array>
#include <cstdint>

#include "alarm/alarm_clock.h"
#include "audio/slot_id.h"
#include "help/help_window.h"
#include "rows/sound_rows.h"
#include "ui/handles.h"

namespace lullbrook {

// The numbers of MainWindow, HelpWindow and everything in them: the one
// table of them, read only here at the top. Windows, controls, pictures,
// fonts, the timer and the sound slots share one plan: no number names two
// things, whatever their kinds. Each subsystem is handed the numbers it owns.
inline constexpr WindowId kMainWindow{0};
inline constexpr WindowId kHelpWindow{1};

inline constexpr ControlId kHourSpin{2};
inline constexpr ControlId kMinuteSpin{3};
inline constexpr ControlId kHelpButton{4};
inline constexpr ControlId kAlarmButton{5};
inline constexpr ControlId kHourLabel{6};
inline constexpr ControlId kMinuteLabel{7};
inline constexpr SlotId kAlarmSound{8};
inline constexpr ControlId kHelpEditor{9};  // in HelpWindow
inline constexpr FontId kSmallFont{10};
inline constexpr FontId kClockFont{11};
inline constexpr TimerId kClockTimer{12};  // timer of MainWindow
inline constexpr ControlId kClockText{13};
// Beside the clock: when the sleep timer stops the sounds, while it runs.
inline constexpr ControlId kSleepTimerSign{14};
inline constexpr ControlId kTermsNotice{15};
// Under the clock: when a snoozed alarm rings again.
inline constexpr ControlId kSnoozeSign{16};

inline constexpr PictureId kPlayingImage{19};
inline constexpr PictureId kStopImage{20};
inline constexpr PictureId kPlayImage{21};
inline constexpr PictureId kAboutImage{22};
inline constexpr ControlId kAboutPicture{23};  // in HelpWindow

// The sound rows, numbered 1..kRowCount from the top. Every number of a row
// (its five controls and its sound slot) lies in a block of kRowCount
// consecutive numbers, one block per kind, from 25 to 54.
inline constexpr int32_t kRowBase = 24;

constexpr ControlId SoundChooser(int32_t row) { return {kRowBase + row}; }
constexpr ControlId PlayButton(int32_t row) { return {kRowBase + kRowCount + row}; }
constexpr ControlId StopButton(int32_t row) { return {kRowBase + 2 * kRowCount + row}; }
// A slot of the audio output, not a control: no control bears these numbers.
constexpr SlotId SlotOfRow(int32_t row) { return {kRowBase + 3 * kRowCount + row}; }
constexpr ControlId RateSlider(int32_t row) { return {kRowBase + 4 * kRowCount + row}; }
constexpr ControlId VolumeSlider(int32_t row) { return {kRowBase + 5 * kRowCount + row}; }

// The captions under the slider columns, right after the rows' blocks.
inline constexpr ControlId kRateLabel{kRowBase + 1 + 6 * kRowCount};
inline constexpr ControlId kVolumeLabel{kRowBase + 2 + 6 * kRowCount};

constexpr RowControls ControlsOfRow(int32_t row) {
  return {SoundChooser(row), PlayButton(row),   StopButton(row),
          RateSlider(row),   VolumeSlider(row), SlotOfRow(row)};
}

// What each subsystem is handed.
inline constexpr std::array<RowControls, kRowCount> kRowControls = {
    ControlsOfRow(1), ControlsOfRow(2), ControlsOfRow(3), ControlsOfRow(4), ControlsOfRow(5)};
inline constexpr PlayPictures kPlayPictures{.play = kPlayImage, .playing = kPlayingImage};
inline constexpr AlarmControls kAlarmControls{.button = kAlarmButton,
                                              .hour = kHourSpin,
                                              .minute = kMinuteSpin,
                                              .sound = kAlarmSound,
                                              .snooze_sign = kSnoozeSign};
inline constexpr HelpWindowHandles kHelpWindowHandles{.window = kHelpWindow,
                                                      .main_window = kMainWindow,
                                                      .editor = kHelpEditor,
                                                      .about_picture = kAboutPicture,
                                                      .about_image = kAboutImage,
                                                      .font = kSmallFont};

}  // namespace lullbrook
