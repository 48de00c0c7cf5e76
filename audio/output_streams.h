#pragma once

#include <string_view>

namespace lullbrook {

// The output's two streams: the rows' sounds, and the alarm's beep on a
// stream of its own, so that a mute or a volume set on the sounds never
// silences the alarm.
enum class Stream { kSounds, kAlarm };

// How the program names its streams to the sound server; the program itself
// goes by its desktop identity.
inline constexpr std::string_view kSoundsStreamName = "Sounds";
inline constexpr std::string_view kAlarmStreamName = "Alarm";
// Sound servers keep a stream's mute and volume under its role, when it has
// one; the alarm's own role keeps it apart from the sounds, which have none.
inline constexpr std::string_view kAlarmStreamRole = "alarm";

}  // namespace lullbrook
