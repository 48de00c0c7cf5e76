#include "audio/audio_output.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <ostream>
#include <string>
#include <vector>

#include "audio/peak_limiter.h"
#include "synth/sound_recipe.h"
#include "tests/support/signal_measures.h"
#include "tests/support/wav_image_builder.h"

namespace lullbrook {
namespace {

using test_support::AmplitudeAt;
using test_support::FrequencyOf;
using test_support::LargestStepOf;
using test_support::MonoImage;
using test_support::PeakOf;
using test_support::SineSamples;
using test_support::StereoImage;

constexpr int32_t kRate = 44100;
// A changed gain glides over the render block that follows the change (over
// at most 2048 frames).
constexpr int32_t kSettleFrames = 1024;
// Silence comes out as 0; the tone tests allow one step of rounding.
constexpr int32_t kSilence = 1;
// Every frame leaves the limiter this many frames after it was mixed.
constexpr int32_t kDelay = PeakLimiter::kLookAheadFrames - 1;
constexpr SlotId kRowSlot{40};
constexpr SlotId kAlarmSlot{8};

struct VolumeCase {
  int32_t volume;
  int32_t gain;
};
void PrintTo(const VolumeCase& c, std::ostream* os) {
  *os << "volume " << c.volume << " is " << c.gain << " hundredths of a decibel";
}

class VolumeDecibelsTest : public testing::TestWithParam<VolumeCase> {};

TEST_P(VolumeDecibelsTest, FollowsTheCurveInHundredthsOfADecibel) {
  EXPECT_EQ(VolumeDecibels(GetParam().volume), GetParam().gain);
}

INSTANTIATE_TEST_SUITE_P(Curve, VolumeDecibelsTest,
                         testing::Values(VolumeCase{0, -10000}, VolumeCase{1, -4000},
                                         VolumeCase{2, -3398}, VolumeCase{10, -2000},
                                         VolumeCase{25, -1205}, VolumeCase{50, -603},
                                         VolumeCase{75, -250}, VolumeCase{90, -92},
                                         VolumeCase{99, -9}, VolumeCase{100, 0},
                                         VolumeCase{-1, -10000}, VolumeCase{INT32_MIN, -10000},
                                         VolumeCase{101, 0}, VolumeCase{INT32_MAX, 0}),
                         [](const auto& info) {
                           const int64_t volume = info.param.volume;
                           return (volume < 0 ? "VolumeMinus" : "Volume") +
                                  std::to_string(volume < 0 ? -volume : volume);
                         });

// Sound as it leaves the mixer, one vector per channel.
struct Rendered {
  std::vector<int16_t> left;
  std::vector<int16_t> right;
};

// The real OpenAL Soft mixer, rendering into memory.
class LoopbackTest : public testing::Test {
 public:
  Rendered Render(int32_t frames) {
    std::vector<int16_t> stereo(2 * static_cast<size_t>(frames));
    output_->Render(stereo);
    return {test_support::ChannelOf(stereo, 0), test_support::ChannelOf(stereo, 1)};
  }

 protected:
  void SetUp() override { ASSERT_NE(output_, nullptr); }

  // Lets a change take effect, then renders what follows it.
  Rendered RenderSettled(int32_t frames) {
    Render(kSettleFrames);
    return Render(frames);
  }

  void LoadAndPlay(SlotId slot, std::span<const uint8_t> image, int32_t volume = 100) {
    const Stream stream = slot == kAlarmSlot ? Stream::kAlarm : Stream::kSounds;
    ASSERT_TRUE(output_->LoadSlot(slot, image, stream));
    output_->PlaySlot(slot, Looping::kForever, volume);
  }

  std::unique_ptr<AudioOutput> output_ = AudioOutput::OpenLoopback(kRate);
};

// One second of 441 Hz: exactly 441 periods, so it loops seamlessly.
std::vector<uint8_t> Tone441(double amplitude) {
  return MonoImage(SineSamples(441, amplitude, kRate));
}

// Samples that count up from 0: the rendered value tells how far playback has
// come, in samples of the image.
std::vector<uint8_t> CountingImage() {
  std::vector<int16_t> samples(32768);
  std::iota(samples.begin(), samples.end(), 0);
  return MonoImage(samples);
}

TEST_F(LoopbackTest, VolumeHundredKeepsAMonoSoundAtItsWrittenLevelOnBothChannels) {
  LoadAndPlay(kRowSlot, Tone441(16000));
  const Rendered rendered = RenderSettled(kRate / 5);
  EXPECT_NEAR(PeakOf(rendered.left), 16000, 2);
  EXPECT_NEAR(PeakOf(rendered.right), 16000, 2);
  for (size_t i = 0; i < rendered.left.size(); ++i) {
    ASSERT_NEAR(rendered.left[i], rendered.right[i], 2 * kSilence) << i;
  }
}

TEST_F(LoopbackTest, VolumeHundredKeepsEachStereoChannelAtItsWrittenLevel) {
  const std::vector<int16_t> left = SineSamples(441, 16000, kRate);
  const std::vector<int16_t> right = SineSamples(441, 8000, kRate);
  std::vector<int16_t> interleaved;
  for (int32_t i = 0; i < kRate; ++i) {
    interleaved.push_back(left[i]);
    interleaved.push_back(right[i]);
  }
  LoadAndPlay(kRowSlot, StereoImage(interleaved));
  const Rendered rendered = RenderSettled(kRate / 5);
  EXPECT_NEAR(PeakOf(rendered.left), 16000, 2);
  EXPECT_NEAR(PeakOf(rendered.right), 8000, 2);
}

double DecibelsBetween(double level, double reference) {
  return 20.0 * std::log10(level / reference);
}

class VolumeLevelTest : public LoopbackTest, public testing::WithParamInterface<int32_t> {};

TEST_P(VolumeLevelTest, PlaySlotAndSetSlotVolumeScaleByTheCurve) {
  const int32_t volume = GetParam();
  const double expected_db = VolumeDecibels(volume) / 100.0;
  LoadAndPlay(kRowSlot, Tone441(30000), volume);
  EXPECT_NEAR(DecibelsBetween(PeakOf(RenderSettled(kRate / 10).left), 30000), expected_db, 0.05);

  // The same volume reached from another one, while the sound plays.
  output_->SetSlotVolume(kRowSlot, volume == 100 ? 1 : 100);
  RenderSettled(kSettleFrames);
  output_->SetSlotVolume(kRowSlot, volume);
  EXPECT_NEAR(DecibelsBetween(PeakOf(RenderSettled(kRate / 10).left), 30000), expected_db, 0.05);
}

INSTANTIATE_TEST_SUITE_P(Volumes, VolumeLevelTest, testing::Values(1, 10, 50, 90, 99, 100),
                         [](const auto& info) { return "Volume" + std::to_string(info.param); });

TEST_F(LoopbackTest, VolumeZeroIsSilentAndVolumeOneIsNot) {
  LoadAndPlay(kRowSlot, Tone441(30000), 0);
  EXPECT_LE(PeakOf(RenderSettled(kRate / 10).left), kSilence);
  output_->SetSlotVolume(kRowSlot, 1);
  EXPECT_NEAR(PeakOf(RenderSettled(kRate / 10).left), 300, 2);
}

TEST_F(LoopbackTest, A46HzToneLoopsWithoutAStepOrAGapAtTheSeam) {
  // Exactly 46 periods in one second, so the seam itself is smooth.
  constexpr double kAmplitude = 16000;
  LoadAndPlay(kRowSlot, MonoImage(SineSamples(46, kAmplitude, kRate)));
  // Three seconds cross the seam twice.
  const Rendered rendered = RenderSettled(3 * kRate);
  const double tone_slope = kAmplitude * 2.0 * M_PI * 46 / kRate;
  EXPECT_LE(LargestStepOf(rendered.left), tone_slope * 1.05 + 2);
  EXPECT_NEAR(FrequencyOf(rendered.left, kRate), 46.0, 0.05);
  // Every period reaches the full level: no silent stretch.
  const size_t period = kRate / 46;
  for (size_t at = 0; at + period <= rendered.left.size(); at += period) {
    ASSERT_NEAR(PeakOf(std::span(rendered.left).subspan(at, period)), kAmplitude, 20) << at;
  }
}

TEST_F(LoopbackTest, SetSlotFrequencyChangesPitchFromTheCurrentPositionWithoutARestart) {
  // 440 Hz swelling from 4000 to 24000 over two seconds: the level tells the
  // position, so a restart would drop it back to 4000.
  std::vector<int16_t> swell = SineSamples(440, 1.0, 2 * kRate);
  for (int32_t i = 0; i < 2 * kRate; ++i) {
    const double envelope = 4000.0 + 20000.0 * i / (2 * kRate);
    swell[i] = static_cast<int16_t>(std::lrint(envelope * std::sin(2.0 * M_PI * 440 * i / kRate)));
  }
  LoadAndPlay(kRowSlot, MonoImage(swell));
  const Rendered before = Render(kRate / 2);
  EXPECT_NEAR(FrequencyOf(std::span(before.left).last(kRate / 4), kRate), 440.0, 0.5);

  output_->SetSlotFrequency(kRowSlot, 88200);
  const Rendered after = Render(kRate / 10);
  const double tone_slope = 2.0 * M_PI * 880 / kRate * 10000;
  EXPECT_LE(LargestStepOf(after.left), tone_slope * 1.1);
  EXPECT_NEAR(FrequencyOf(std::span(after.left).subspan(kSettleFrames), kRate), 880.0, 1.0);
  // Half a second in, the swell stands at 9000; a tenth of a second at double
  // speed takes it to 11000.
  EXPECT_NEAR(PeakOf(std::span(after.left).first(100)), 9000, 150);
  EXPECT_NEAR(PeakOf(std::span(after.left).last(100)), 11000, 150);
  EXPECT_TRUE(output_->IsSlotPlaying(kRowSlot));
}

struct RateCase {
  int32_t rate;
  int32_t frames;  // rendered before reading the position
  double percent;  // how far the rate may miss
};
void PrintTo(const RateCase& c, std::ostream* os) {
  *os << c.rate << " samples per second, within " << c.percent << "% over " << c.frames
      << " frames";
}

class PlaybackRateTest : public LoopbackTest, public testing::WithParamInterface<RateCase> {};

// OpenAL Soft steps through a sound in 1/4096ths of a sample per mixed frame,
// rounded to the nearest, so at 44100 frames per second a rate comes out up
// to 5.4 samples per second off: 100 plays at 96.90, 200 at 204.57, and from
// 4410 up the miss stays under a quarter of a percent.
TEST_P(PlaybackRateTest, ConsumesSamplesAtTheGivenRate) {
  const RateCase rate_case = GetParam();
  LoadAndPlay(kRowSlot, CountingImage());
  output_->SetSlotFrequency(kRowSlot, rate_case.rate);
  const int16_t start = Render(kSettleFrames).left.back();
  const int16_t end = Render(rate_case.frames).left.back();
  const double expected_advance = static_cast<double>(rate_case.rate) * rate_case.frames / kRate;
  EXPECT_NEAR(end - start, expected_advance, expected_advance * rate_case.percent / 100 + 2);
}

INSTANTIATE_TEST_SUITE_P(Rates, PlaybackRateTest,
                         testing::Values(RateCase{100, 2 * kRate, 3.2},
                                         RateCase{200, 2 * kRate, 2.5}, RateCase{4400, kRate, 0.25},
                                         RateCase{4410, kRate, 0.25},
                                         RateCase{44100, kRate / 2, 0.01},
                                         RateCase{88200, kRate / 4, 0.01},
                                         RateCase{100000, kRate / 4, 0.25}),
                         [](const auto& info) { return "Rate" + std::to_string(info.param.rate); });

TEST_F(LoopbackTest, PlaySlotStartsOverFromTheFirstSample) {
  LoadAndPlay(kRowSlot, CountingImage());
  EXPECT_NEAR(Render(kRate / 2).left.back(), kRate / 2 - kDelay, 2);
  output_->PlaySlot(kRowSlot, Looping::kForever, 100);
  EXPECT_NEAR(Render(1000).left.back(), 1000 - kDelay, 2);
}

TEST_F(LoopbackTest, FreeSlotSilencesWithinOneRenderBlock) {
  LoadAndPlay(kRowSlot, Tone441(16000));
  ASSERT_GT(PeakOf(Render(kSettleFrames).left), 15000);
  output_->FreeSlot(kRowSlot);
  const Rendered next = Render(kSettleFrames);
  EXPECT_LE(PeakOf(std::span(next.left).subspan(kDelay)), kSilence);
  EXPECT_LE(PeakOf(std::span(next.right).subspan(kDelay)), kSilence);
  EXPECT_FALSE(output_->IsSlotLoaded(kRowSlot));
}

TEST_F(LoopbackTest, SixSlotsSoundTogether) {
  // The program's five row slots and its alarm slot, each with its own tone.
  const std::vector<SlotId> slots = {SlotId{40}, SlotId{41}, SlotId{42},
                                     SlotId{43}, SlotId{44}, SlotId{8}};
  const std::vector<double> frequencies = {220.5, 294, 441, 551.25, 661.5, 882};
  for (size_t i = 0; i < slots.size(); ++i) {
    LoadAndPlay(slots[i], MonoImage(SineSamples(frequencies[i], 4000, kRate)));
  }
  const Rendered rendered = RenderSettled(kRate / 2);
  for (size_t i = 0; i < slots.size(); ++i) {
    EXPECT_TRUE(output_->IsSlotPlaying(slots[i]));
    EXPECT_NEAR(AmplitudeAt(rendered.left, frequencies[i], kRate), 4000, 40) << frequencies[i];
  }
}

TEST_F(LoopbackTest, BeforeAnySoundIsLoadedTheOutputRendersExactSilence) {
  const Rendered rendered = Render(kRate / 10);
  EXPECT_EQ(PeakOf(rendered.left), 0);
  EXPECT_EQ(PeakOf(rendered.right), 0);
}

// The beep's mixer opens its device with the first beep, while the rows'
// mixer has long been rendering; the two go on in step.
TEST_F(LoopbackTest, ABeepLoadedFirstWhileARowPlaysSoundsBesideIt) {
  LoadAndPlay(kRowSlot, MonoImage(SineSamples(441, 4000, kRate)));
  Render(kRate / 2);
  LoadAndPlay(kAlarmSlot, MonoImage(SineSamples(882, 4000, kRate)));
  const Rendered rendered = RenderSettled(kRate / 2);
  EXPECT_NEAR(AmplitudeAt(rendered.left, 441, kRate), 4000, 40);
  EXPECT_NEAR(AmplitudeAt(rendered.left, 882, kRate), 4000, 40);
  output_->FreeSlot(kAlarmSlot);
  const Rendered after = RenderSettled(kRate / 2);
  EXPECT_NEAR(AmplitudeAt(after.left, 441, kRate), 4000, 40);
  EXPECT_LE(AmplitudeAt(after.left, 882, kRate), 40);
}

int32_t FullScaleCountOf(std::span<const int16_t> samples) {
  return static_cast<int32_t>(std::count_if(samples.begin(), samples.end(), [](int16_t sample) {
    return sample >= INT16_MAX || sample <= -INT16_MAX;
  }));
}

// The loudest sounds of the catalogue, as a row plays them.
std::vector<uint8_t> CatalogueImage(const SoundRecipe& recipe) {
  static NoiseSource noise;
  std::optional<SynthesizedSound> sound = SynthesizeSound(recipe, noise);
  if (!sound) return {};
  const std::span<const uint8_t> image = sound->Image();
  return {image.begin(), image.end()};
}

constexpr SoundRecipe kBrownNoise{Generator::kBrownNoise, 0, 0.99};
constexpr SoundRecipe k440HzTone{Generator::kSineTone, 440};
constexpr SoundRecipe k46HzTone{Generator::kSineTone, 46};

// 28000 and about 3,200 of full scale: a sum that fits plays untouched.
TEST_F(LoopbackTest, A440HzRowKeepsItsWrittenLevelBesideABrownRowAtVolumeTen) {
  LoadAndPlay(kRowSlot, CatalogueImage(k440HzTone));
  LoadAndPlay(SlotId{kRowSlot.value + 1}, CatalogueImage(kBrownNoise), 10);
  const Rendered rendered = RenderSettled(4 * kRate);
  EXPECT_NEAR(AmplitudeAt(rendered.left, 440, kRate), 28000, 28) << "0.01 dB";
  EXPECT_LT(PeakOf(rendered.left), PeakLimiter::kCeiling * 32768);
}

// Every row starts at volume 100; five rows of the loudest noise together
// still never reach full scale, while the mix stays loud.
TEST_F(LoopbackTest, FiveBrownNoiseRowsAtFullVolumeNeverReachFullScale) {
  for (SlotId slot = kRowSlot; slot < SlotId{kRowSlot.value + 5}; ++slot.value) {
    LoadAndPlay(slot, CatalogueImage(kBrownNoise));
  }
  const Rendered rendered = RenderSettled(4 * kRate);
  EXPECT_EQ(FullScaleCountOf(rendered.left), 0);
  EXPECT_EQ(FullScaleCountOf(rendered.right), 0);
  EXPECT_GT(PeakOf(rendered.left), 30000);
}

// A new sound starts at its full level: the limiter sees it coming.
TEST_F(LoopbackTest, The46HzToneStartedOverThe440HzToneNeverReachesFullScale) {
  LoadAndPlay(kRowSlot, CatalogueImage(k440HzTone));
  const std::vector<uint8_t> low = CatalogueImage(k46HzTone);
  for (int32_t onset = 0; onset < 10; ++onset) {
    SCOPED_TRACE("onset " + std::to_string(onset + 1));
    LoadAndPlay(SlotId{kRowSlot.value + 1}, low);
    const Rendered rendered = Render(kRate / 5);
    EXPECT_EQ(FullScaleCountOf(rendered.left), 0);
    EXPECT_GT(PeakOf(rendered.left), 30000);
  }
}

// The level of the beep's first tone, started now: whole periods of its
// 350 Hz (126 samples) well inside the first quarter second.
double FirstBeepLevel(LoopbackTest& test, AudioOutput& output) {
  output.PlaySlot(kAlarmSlot, Looping::kForever, 100);
  const Rendered rendered = test.Render(kDelay + kRate / 4);
  return AmplitudeAt(std::span(rendered.left).subspan(kDelay + 1000, 126 * 60), 350, kRate);
}

TEST_F(LoopbackTest, TheBeepKeepsItsWrittenLevelOverFiveRowsThatGiveWay) {
  ASSERT_TRUE(output_->LoadSlot(kAlarmSlot, CatalogueImage(kAlarmBeepRecipe), Stream::kAlarm));
  EXPECT_NEAR(FirstBeepLevel(*this, *output_), 28000, 28) << "alone, 0.01 dB";
  for (SlotId slot = kRowSlot; slot < SlotId{kRowSlot.value + 5}; ++slot.value) {
    LoadAndPlay(slot, CatalogueImage(kBrownNoise));
  }
  const Rendered rows = RenderSettled(kRate);
  ASSERT_GT(PeakOf(rows.left), 30000);
  // The rows' own noise near 350 Hz adds to the measure or takes from it a
  // little; a beep turned down with the rows would lose 15 dB.
  EXPECT_NEAR(FirstBeepLevel(*this, *output_), 28000, 1600) << "over five brown rows, 0.5 dB";
  const Rendered over_rows = Render(2 * kRate);
  EXPECT_EQ(FullScaleCountOf(over_rows.left), 0);
  EXPECT_EQ(FullScaleCountOf(over_rows.right), 0);
}

TEST_F(LoopbackTest, OperationsOnEmptySlotsDoNothing) {
  LoadAndPlay(kRowSlot, Tone441(16000));
  for (int32_t number : {INT32_MIN, -1, 0, 8, kRowSlot.value + 1, INT32_MAX}) {
    const SlotId slot{number};
    output_->PlaySlot(slot, Looping::kForever, 100);
    output_->SetSlotFrequency(slot, 100000);
    output_->SetSlotVolume(slot, 1);
    output_->FreeSlot(slot);
    EXPECT_FALSE(output_->IsSlotLoaded(slot));
    EXPECT_FALSE(output_->IsSlotPlaying(slot));
  }
  // The one loaded slot plays on untouched.
  const Rendered rendered = RenderSettled(kRate / 10);
  EXPECT_NEAR(PeakOf(rendered.left), 16000, 2);
  EXPECT_NEAR(FrequencyOf(rendered.left, kRate), 441.0, 0.5);
}

TEST_F(LoopbackTest, ARefusedImageLeavesTheSlotEmptyAndSilent) {
  LoadAndPlay(kRowSlot, Tone441(16000));
  std::vector<uint8_t> truncated = Tone441(16000);
  truncated.resize(truncated.size() / 2);
  EXPECT_FALSE(output_->LoadSlot(kRowSlot, truncated));
  EXPECT_FALSE(output_->IsSlotLoaded(kRowSlot));
  EXPECT_LE(PeakOf(Render(kSettleFrames).left), kSilence);
  output_->PlaySlot(kRowSlot, Looping::kForever, 100);
  EXPECT_LE(PeakOf(Render(kSettleFrames).left), kSilence);
}

TEST_F(LoopbackTest, LoadSlotKeepsItsOwnCopyAndStartsSilentAtTheWrittenRate) {
  LoadAndPlay(kRowSlot, Tone441(8000));
  output_->SetSlotFrequency(kRowSlot, 88200);
  std::vector<uint8_t> image = Tone441(16000);
  ASSERT_TRUE(output_->LoadSlot(kRowSlot, image));
  image.assign(image.size(), 0);
  image = {};
  EXPECT_FALSE(output_->IsSlotPlaying(kRowSlot));
  EXPECT_LE(PeakOf(Render(kSettleFrames).left), kSilence);
  output_->PlaySlot(kRowSlot, Looping::kForever, 100);
  const Rendered rendered = RenderSettled(kRate / 10);
  EXPECT_NEAR(PeakOf(rendered.left), 16000, 2);
  EXPECT_NEAR(FrequencyOf(rendered.left, kRate), 441.0, 0.5);
}

TEST_F(LoopbackTest, ASoundReplacedByAShorterOneEndsWhereTheShorterOneEnds) {
  LoadAndPlay(kRowSlot, Tone441(16000));
  ASSERT_TRUE(output_->LoadSlot(kRowSlot, MonoImage(SineSamples(441, 8000, kRate * 6 / 10))));
  output_->PlaySlot(kRowSlot, Looping::kOnce, 100);
  EXPECT_NEAR(PeakOf(Render(kRate / 2).left), 8000, 2);
  Render(kRate / 10 + kSettleFrames);
  EXPECT_LE(PeakOf(Render(kRate / 4).left), kSilence) << "the longer sound's tail played";
}

TEST_F(LoopbackTest, WithoutTheLoopFlagASoundPlaysOnceAndStops) {
  LoadAndPlay(kRowSlot, MonoImage(SineSamples(441, 16000, kRate / 10)));
  output_->PlaySlot(kRowSlot, Looping::kOnce, 100);
  EXPECT_GT(PeakOf(Render(kRate / 10).left), 15000);
  EXPECT_LE(PeakOf(RenderSettled(kRate / 10).left), kSilence);
  EXPECT_FALSE(output_->IsSlotPlaying(kRowSlot));
  EXPECT_TRUE(output_->IsSlotLoaded(kRowSlot));
}

TEST_F(LoopbackTest, ASoundWrittenInPlaceLoopsOverWhatWasWrittenAndNoFurther) {
  // 1,000 counting samples written into room for 32,768, the rest of which
  // holds a value the sound never reaches.
  static constexpr int32_t kWritten = 1000;
  static constexpr int16_t kUnwritten = 30000;
  const auto write = [](std::span<int16_t> room) {
    std::fill(room.begin(), room.end(), kUnwritten);
    std::iota(room.begin(), room.begin() + kWritten, int16_t{0});
    return kWritten;
  };
  ASSERT_TRUE(output_->WriteSlot(kRowSlot, 32768, kRate, write));
  EXPECT_FALSE(output_->IsSlotPlaying(kRowSlot));
  EXPECT_LE(PeakOf(Render(kSettleFrames).left), kSilence);
  output_->PlaySlot(kRowSlot, Looping::kForever, 100);
  const Rendered rendered = RenderSettled(5 * kWritten);
  EXPECT_LE(PeakOf(rendered.left), kWritten) << "the unwritten room played";
  int32_t seams = 0;
  for (size_t i = 1; i < rendered.left.size(); ++i) {
    const int32_t step = rendered.left[i] - rendered.left[i - 1];
    if (step < 0) ++seams;
    ASSERT_TRUE(step == 1 || step < -(kWritten - 10)) << "at " << i << ", a step of " << step;
  }
  EXPECT_GE(seams, 4);
}

TEST_F(LoopbackTest, ASlotWhoseWriterWritesNothingIsLeftEmpty) {
  LoadAndPlay(kRowSlot, Tone441(16000));
  EXPECT_FALSE(output_->WriteSlot(kRowSlot, 32768, kRate, [](std::span<int16_t>) { return 0; }));
  EXPECT_FALSE(output_->IsSlotLoaded(kRowSlot));
  EXPECT_LE(PeakOf(Render(kSettleFrames).left), kSilence);
}

}  // namespace
}  // namespace lullbrook
