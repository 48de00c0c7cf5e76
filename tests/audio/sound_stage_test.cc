#include "audio/sound_stage.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace lullbrook {
namespace {

constexpr int32_t kRate = 44100;
// What the sound server asks for at a time, and what it holds.
constexpr int32_t kRequestFrames = 441;
constexpr int32_t kQueuedFrames = 4410;
constexpr SlotId kRow{1};
constexpr SlotId kOtherRow{2};

// Samples no loop or pattern repeats within a second: a jump in the
// position shows as a different sample.
int32_t WriteUneven(std::span<int16_t> room) {
  uint32_t state = 12345;
  for (int16_t& sample : room) {
    state = state * 1664525u + 1013904223u;
    sample = static_cast<int16_t>(static_cast<int32_t>(state >> 16) / 4 - 8192);
  }
  return static_cast<int32_t>(room.size());
}

// A stage with a row playing on the rows' stream, which alone is taken,
// pulled as a sound server pulls it.
class PulledStage {
 public:
  PulledStage() : stage_(SoundStage::Open(kRate, SourceSettings::Measure())) {
    if (!stage_) return;
    for (SlotId slot : {kRow, kOtherRow}) {
      if (!Rows().Write(slot, 2 * kRate, kRate, WriteUneven)) return;
    }
    Rows().Find(kRow)->Play(true, 0.5);
    stage_->SetTaken(Stream::kSounds, true);
    ready_ = true;
  }

  bool ready() const { return ready_; }
  SoundStage& stage() { return *stage_; }
  Mixer& Rows() { return stage_->MixerOf(Stream::kSounds); }

  // `frames` more frames, in the server's requests.
  std::vector<int16_t> Pull(int32_t frames) {
    std::vector<int16_t> pulled(2 * static_cast<size_t>(frames));
    for (size_t at = 0; at < pulled.size(); at += 2 * kRequestFrames) {
      const size_t count = std::min<size_t>(2 * kRequestFrames, pulled.size() - at);
      stage_->Pull(Stream::kSounds, std::span(pulled).subspan(at, count));
    }
    return pulled;
  }

 private:
  std::unique_ptr<SoundStage> stage_;
  bool ready_ = false;
};

class GoingBack : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(pulled_.ready()); }
  PulledStage pulled_;
};

struct ChangeCase {
  std::string name;
  std::function<void(Mixer& rows)> change;
  // Frames at the start that may differ: a resampler at a new rate first
  // reads the few samples it held from where the voice was (at most 24
  // frames, delayed by the limiter).
  int32_t frames_unlike = 0;
};

class GoingBackOverAChange : public GoingBack, public testing::WithParamInterface<ChangeCase> {};

// Going back over what was pulled, after a change, mixes it again just as a
// stage that met the change there mixes it: from the same places in the
// sounds, with the limiter as it was, so nothing jumps ahead or repeats.
TEST_P(GoingBackOverAChange, MixesAgainAsIfTheChangeCameWhereItWentBackTo) {
  pulled_.Pull(kRate / 2);
  GetParam().change(pulled_.Rows());
  const int32_t went = pulled_.stage().GoBack(kQueuedFrames);
  ASSERT_GT(went, kQueuedFrames - kRequestFrames);
  ASSERT_LE(went, kQueuedFrames);
  const std::vector<int16_t> again = pulled_.Pull(went);

  PulledStage straight;
  ASSERT_TRUE(straight.ready());
  straight.Pull(kRate / 2 - went);
  GetParam().change(straight.Rows());
  const std::vector<int16_t> expected = straight.Pull(went);
  const size_t from = 2 * static_cast<size_t>(GetParam().frames_unlike);
  EXPECT_TRUE(std::equal(again.begin() + from, again.end(), expected.begin() + from));
  EXPECT_EQ(again.size(), expected.size());
}

INSTANTIATE_TEST_SUITE_P(
    Changes, GoingBackOverAChange,
    testing::Values(ChangeCase{"Volume", [](Mixer& rows) { rows.Find(kRow)->SetGainFactor(0.1); }},
                    ChangeCase{"Rate", [](Mixer& rows) { rows.Find(kRow)->SetRate(kRate / 2); },
                               PeakLimiter::kLookAheadFrames + 24},
                    // A row started since starts where the stage went back to.
                    ChangeCase{"Start", [](Mixer& rows) { rows.Find(kOtherRow)->Play(true, 0.5); }},
                    ChangeCase{"Free", [](Mixer& rows) { rows.Free(kRow); }}),
    [](const testing::TestParamInfo<ChangeCase>& info) { return info.param.name; });

TEST_F(GoingBack, GoesBackNoFurtherThanAskedOrThanTheStreamWasTaken) {
  pulled_.Pull(kRequestFrames);
  EXPECT_EQ(pulled_.stage().GoBack(kQueuedFrames), kRequestFrames);
  pulled_.Pull(kQueuedFrames);
  EXPECT_EQ(pulled_.stage().GoBack(0), 0);
  pulled_.stage().SetTaken(Stream::kSounds, true);
  EXPECT_EQ(pulled_.stage().GoBack(kQueuedFrames), 0);
}

// A server's request can come between a PLAY and the replacement of what was
// queued, and take the new row's first frames into sound that is thrown
// away: taken afresh, the stream has the row begin at its first sample all
// the same, as if started just then (after the limiter's delay, which still
// holds what was thrown away).
TEST_F(GoingBack, ARowStartedBeforeTheStreamIsTakenAfreshBeginsThereAtItsFirstSample) {
  pulled_.Pull(kRequestFrames);
  pulled_.Rows().Find(kOtherRow)->Play(true, 0.5);
  pulled_.Pull(kRequestFrames);
  pulled_.stage().SetTaken(Stream::kSounds, true);
  const std::vector<int16_t> taken = pulled_.Pull(kRequestFrames);

  PulledStage straight;
  ASSERT_TRUE(straight.ready());
  straight.Pull(2 * kRequestFrames);
  straight.stage().SetTaken(Stream::kSounds, true);
  straight.Rows().Find(kOtherRow)->Play(true, 0.5);
  const std::vector<int16_t> expected = straight.Pull(kRequestFrames);
  const auto from = static_cast<ptrdiff_t>(2 * PeakLimiter::kLookAheadFrames);
  EXPECT_TRUE(std::equal(taken.begin() + from, taken.end(), expected.begin() + from));
}

// The beep's stream, when taken, is not gone back with the rows'.
TEST_F(GoingBack, DoesNotGoBackWhileTheBeepsStreamIsTaken) {
  pulled_.stage().SetTaken(Stream::kAlarm, true);
  pulled_.Pull(kRate / 2);
  EXPECT_EQ(pulled_.stage().GoBack(kQueuedFrames), 0);
}

}  // namespace
}  // namespace lullbrook
