#pragma once

#include <array>
#include <atomic>
#include <cstdint>
#include <memory>
#include <span>
#include <vector>

#include "audio/mixer.h"
#include "audio/output_streams.h"
#include "audio/peak_limiter.h"
#include "audio/source_settings.h"

namespace lullbrook {

// A 16-bit sample of the mix, rounded to nearest; a float of 1 is full scale.
int16_t SampleOf(float mixed);

// The sound as the program makes it, before any sound server: the rows'
// voices and the alarm's beep, each mixed by OpenAL Soft on a loopback device
// of its own, rendered in step and limited together, and cut into the two
// streams' 16-bit stereo frames. Voices are changed through MixerOf on one
// thread; the frames may be pulled on another, one thread at a time.
class SoundStage {
 public:
  // Frames rendered at a time.
  static constexpr int32_t kBlockFrames = 256;
  // The most frames a stream may fall behind the other; older ones go.
  static constexpr int32_t kQueueFrames = 16384;

  // Nothing without OpenAL Soft's loopback device or its float samples.
  static std::unique_ptr<SoundStage> Open(int32_t sample_rate, const SourceSettings& settings);

  Mixer& MixerOf(Stream stream) { return stream == Stream::kSounds ? rows_ : beep_; }
  // The beep's peak at its volume (1 is full scale), 0 while none sounds:
  // kept free for it below the ceiling, so the rows give way to the beep
  // however the sound server lines up their two streams.
  void SetBeepPeak(double peak) { beep_peak_ = peak; }

  // The next frames of `stream` (interleaved stereo). Frames of the other
  // stream rendered meanwhile wait for it, if it is taken.
  void Pull(Stream stream, std::span<int16_t> stereo);
  // Whether `stream`'s frames are taken; a stream not taken has its frames
  // thrown away. Taken (again), it starts afresh, and voices started since
  // it was last taken begin at their first sample.
  void SetTaken(Stream stream, bool taken);
  // Starts the mix from silence: nothing rendered before is left in the
  // limiter's delay. For when neither stream is taken.
  void StartFromSilence() { limiter_ = PeakLimiter(); }
  // The next frames as a listener hears them, rows and beep together, for
  // tests and benchmarks; takes both streams from then on.
  void Render(std::span<int16_t> stereo);
  // Goes back at most `frames` frames in the rows' stream, to the start of a
  // block pulled since it was taken, with the rows' voices and the limiter
  // as they were there: the frames pulled next are mixed afresh from there,
  // with every change of volume or rate made since. How many frames it went
  // back; none while the beep's stream is taken, which is not gone back.
  int32_t GoBack(int32_t frames);

 private:
  // A first-in first-out queue of 16-bit samples that never allocates once
  // made; pushing past its capacity drops the oldest.
  class SampleQueue {
   public:
    SampleQueue() : samples_(2 * kQueueFrames) {}
    size_t size() const { return size_; }
    void Clear() { size_ = 0; }
    void Push(std::span<const int16_t> more);
    void Pop(std::span<int16_t> into);

   private:
    std::vector<int16_t> samples_;
    size_t front_ = 0;
    size_t size_ = 0;
  };

  SoundStage(const Mixer::DeviceOpener& open_device, const SourceSettings& settings)
      : rows_(open_device, settings), beep_(open_device, settings) {}
  static size_t IndexOf(Stream stream) { return stream == Stream::kSounds ? 0 : 1; }
  // Renders and limits the next block of both streams, `samples` long or a
  // whole block if less, and queues it for `pulled` and any stream taken.
  void RenderBlock(Stream pulled, size_t samples);
  SampleQueue& QueueOf(Stream stream) { return queues_[IndexOf(stream)]; }

  // Where a block of the rows' stream began: the frames pulled before it,
  // and what GoBack puts back to mix it again.
  struct BlockStart {
    int64_t frame = 0;
    Mixer::Positions voices;
    PeakLimiter limiter;
  };
  // Block starts kept: 100 ms of the sounds' stream pulled 10 ms at a time
  // begins about 20 blocks.
  static constexpr size_t kBlockStartsKept = 48;
  // Notes where the block about to be rendered begins, while only the rows'
  // stream is taken.
  void NoteBlockStart();

  Mixer rows_;
  Mixer beep_;
  PeakLimiter limiter_;
  // The rows' stream's frames pulled since it was taken, and the last block
  // starts, oldest first, in a ring.
  int64_t rows_pulled_ = 0;
  std::vector<BlockStart> block_starts_ = std::vector<BlockStart>(kBlockStartsKept);
  size_t first_block_start_ = 0;
  size_t block_starts_noted_ = 0;
  std::array<float, 2 * kBlockFrames> rows_mix_{};
  std::array<float, 2 * kBlockFrames> beep_mix_{};
  std::array<int16_t, 2 * kBlockFrames> block_{};
  std::array<SampleQueue, 2> queues_;
  std::array<bool, 2> taken_{};
  std::atomic<double> beep_peak_ = 0.0;
};

}  // namespace lullbrook
