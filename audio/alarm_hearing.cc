/*
 * Decides from two mixer readings whether the alarm's beep would be heard, and turns that verdict
 * into the warning shown. HearingOf checks the stream before its output, so a muted stream is
 * reported even when the output is also muted or missing.
 */
#include "audio/alarm_hearing.h"

namespace lullbrook {
namespace {

// Example: a loudest channel of 6553 is under 0.10 × 65536 = 6553.6, so too low; 6554 passes.
bool TooLow(const MixerLevel& level) { return level.loudest < kLeastAudibleShare * kVolumeNorm; }

}  // namespace

AlarmHearing HearingOf(const MixerLevel& stream, const MixerLevel* output) {
  if (stream.muted) return AlarmHearing::kStreamMuted;
  if (TooLow(stream)) return AlarmHearing::kStreamTooLow;
  if (output == nullptr) return AlarmHearing::kNoOutput;
  if (output->muted) return AlarmHearing::kOutputMuted;
  if (TooLow(*output)) return AlarmHearing::kOutputTooLow;
  return AlarmHearing::kHeard;
}

std::string_view HearingWarning(AlarmHearing hearing) {
  switch (hearing) {
    case AlarmHearing::kUnknown:
    case AlarmHearing::kHeard:
      return "";
    case AlarmHearing::kStreamMuted:
      return "The alarm is muted in the sound settings.";
    case AlarmHearing::kStreamTooLow:
      return "The alarm is turned down below 10% in the sound settings.";
    case AlarmHearing::kOutputMuted:
      return "The sound output is muted.";
    case AlarmHearing::kOutputTooLow:
      return "The sound output is turned down below 10%.";
    case AlarmHearing::kNoOutput:
      return "There is no sound output to ring on.";
  }
  return "";
}

}  // namespace lullbrook
