/*
 * Tests how HearingOf judges the alarm stream's mixer level together with an optional output
 * level, and that HearingWarning gives text only where something keeps the beep from being heard.
 * The first test runs a table of cases, each under its own trace name.
 */
#include "audio/alarm_hearing.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace lullbrook {
namespace {

// Dividing before multiplying drops any remainder of kVolumeNorm / 100, so this is a whole
// multiple of that step.
constexpr uint32_t Percent(uint32_t percent) { return kVolumeNorm / 100 * percent; }

TEST(AlarmHearingTest, WarnsOfWhateverStandsBetweenTheBeepAndTheEar) {
  const MixerLevel full{kVolumeNorm, false};
  // The 11% and 9% cases bracket the too-low threshold, and the muted stream with no output shows
  // that the stream is judged before the output.
  const struct {
    const char* name;
    MixerLevel stream;
    std::optional<MixerLevel> output;
    AlarmHearing expected;
  } cases[] = {
      {"both at 100%", full, full, AlarmHearing::kHeard},
      {"both at 11%", {Percent(11), false}, MixerLevel{Percent(11), false}, AlarmHearing::kHeard},
      {"the stream muted at 40%", {Percent(40), true}, full, AlarmHearing::kStreamMuted},
      {"the stream at 9%", {Percent(9), false}, full, AlarmHearing::kStreamTooLow},
      {"the stream at 0", {0, false}, full, AlarmHearing::kStreamTooLow},
      {"the output muted", full, MixerLevel{kVolumeNorm, true}, AlarmHearing::kOutputMuted},
      {"the output at 5%", full, MixerLevel{Percent(5), false}, AlarmHearing::kOutputTooLow},
      {"no output", full, std::nullopt, AlarmHearing::kNoOutput},
      {"the stream muted and no output",
       {kVolumeNorm, true},
       std::nullopt,
       AlarmHearing::kStreamMuted},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A missing output reaches HearingOf as a null pointer.
    EXPECT_EQ(HearingOf(c.stream, c.output ? &*c.output : nullptr), c.expected);
  }
}

TEST(AlarmHearingTest, SaysNothingWhereNothingStandsInTheWayOrNothingIsKnown) {
  EXPECT_EQ(HearingWarning(AlarmHearing::kHeard), "");
  // An unknown hearing gets no warning, just as a heard one does.
  EXPECT_EQ(HearingWarning(AlarmHearing::kUnknown), "");
  for (const AlarmHearing hearing :
       {AlarmHearing::kStreamMuted, AlarmHearing::kStreamTooLow, AlarmHearing::kOutputMuted,
        AlarmHearing::kOutputTooLow, AlarmHearing::kNoOutput}) {
    EXPECT_FALSE(HearingWarning(hearing).empty()) << static_cast<int>(hearing);
  }
}

}  // namespace
}  // namespace lullbrook
