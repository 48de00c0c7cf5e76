#pragma once

#include <cstdint>
#include <string_view>

namespace lullbrook {

// Whether the alarm's beep would reach the user's ears, as the sound server's
// mixer stands: the program never changes the mixer, it only looks.
enum class AlarmHearing {
  // Not known: no sound server to ask (OpenAL Soft's own output, a loopback),
  // or its answer has not come yet.
  kUnknown,
  kHeard,
  kStreamMuted,
  kStreamTooLow,
  kOutputMuted,
  kOutputTooLow,
  kNoOutput,
};

// What the mixer shows of one stream or one output: its loudest channel, in
// the server's volume units (`kVolumeNorm` is 100%), and its mute.
struct MixerLevel {
  uint32_t loudest = 0;
  bool muted = false;
};

// The sound server's 100% (PA_VOLUME_NORM), kept here so that the decision
// below needs no sound library.
inline constexpr uint32_t kVolumeNorm = 0x10000U;

// Below this share of 100% a beep is taken as too quiet to wake anyone.
inline constexpr double kLeastAudibleShare = 0.10;

// The alarm's stream first, then the output it plays on; `output` is null
// when the stream has no output, or its output has no device behind it.
AlarmHearing HearingOf(const MixerLevel& stream, const MixerLevel* output);

// The warning the window and the notification show: empty for kHeard and
// kUnknown, else one short sentence ("The alarm is muted in the sound
// settings.").
std::string_view HearingWarning(AlarmHearing hearing);

}  // namespace lullbrook
