#pragma once

#include <cstdint>

namespace lullbrook {

// The numbers of MainWindow, HelpWindow and everything in them. Windows,
// controls, pictures, fonts, the timer and the sound slots share one plan: no
// number names two things, whatever their kinds. The five sound rows' numbers
// (25 to 56) follow from the row scheme in rows/row_numbers.h.
inline constexpr int32_t kMainWindow = 0;
inline constexpr int32_t kHelpWindow = 1;

inline constexpr int32_t kHourSpin = 2;
inline constexpr int32_t kMinuteSpin = 3;
inline constexpr int32_t kHelpButton = 4;
inline constexpr int32_t kAlarmButton = 5;
inline constexpr int32_t kHourLabel = 6;
inline constexpr int32_t kMinuteLabel = 7;
inline constexpr int32_t kAlarmSound = 8;  // sound slot
inline constexpr int32_t kHelpEditor = 9;  // in HelpWindow
inline constexpr int32_t kSmallFont = 10;
inline constexpr int32_t kClockFont = 11;
inline constexpr int32_t kClockTimer = 12;  // timer of MainWindow
inline constexpr int32_t kClockText = 13;
inline constexpr int32_t kTermsNotice = 15;

inline constexpr int32_t kPlayingImage = 19;
inline constexpr int32_t kStopImage = 20;
inline constexpr int32_t kPlayImage = 21;
inline constexpr int32_t kAboutImage = 22;
inline constexpr int32_t kAboutPicture = 23;  // in HelpWindow

}  // namespace lullbrook
