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
// Sound servers keep the mute and volume the user gives a stream under a key
// made of its first property of media.role, application.id,
// application.name, media.name (WirePlumber's restore-stream;
// PulseAudio's stream-restore asks first for module-stream-restore.id, then
// media.role, application.id, application.name). A media.role is shared by
// every program that gives it ("alarm"), so neither stream has one: the
// sounds are kept under the program's id, and the alarm under an id of its
// own beside it, so that what the user sets for one never reaches the other
// or any other program's stream.
inline constexpr std::string_view kAlarmStreamApplicationId = "org.lullbrook.Lullbrook.Alarm";

}  // namespace lullbrook
