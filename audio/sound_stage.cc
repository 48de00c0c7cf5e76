#include "audio/sound_stage.h"

#include <algorithm>
#include <cmath>

namespace lullbrook {
namespace {

constexpr float kSampleScale = 32768.0f;

}  // namespace

int16_t SampleOf(float mixed) {
  return static_cast<int16_t>(std::clamp(std::lrint(mixed * kSampleScale), -32767L, 32767L));
}

std::unique_ptr<SoundStage> SoundStage::Open(int32_t sample_rate, const SourceSettings& settings) {
  Mixer::DeviceOpener open_device = [sample_rate] {
    return MixerDevice::OpenLoopback(ALC_FLOAT_SOFT, sample_rate);
  };
  if (!MixerDevice::LoopbackRenders(ALC_FLOAT_SOFT, sample_rate)) return nullptr;
  std::unique_ptr<SoundStage> stage(new SoundStage(open_device, settings));
  // The rows' mixer opens its device now, at start-up, where a failure ends
  // in "No sound available": OpenAL Soft 1.19 writes through an allocation of
  // its own that failed, so a context made later, at the first PLAY with
  // sounds already taking the room left under an address-space limit, could
  // end the program. The beep's mixer still opens with the first beep.
  if (!stage->rows_.EnsureDevice()) return nullptr;
  return stage;
}

void SoundStage::RenderBlock(Stream pulled, size_t samples) {
  if (taken_[IndexOf(Stream::kSounds)] && !taken_[IndexOf(Stream::kAlarm)]) NoteBlockStart();
  const size_t count = std::min(samples, rows_mix_.size());
  const auto frames = static_cast<int32_t>(count / 2);
  rows_.Render(rows_mix_.data(), frames);
  beep_.Render(beep_mix_.data(), frames);
  limiter_.Process(std::span(rows_mix_).first(count), std::span(beep_mix_).first(count),
                   beep_peak_);
  for (Stream each : {Stream::kSounds, Stream::kAlarm}) {
    if (each != pulled && !taken_[IndexOf(each)]) continue;
    const auto& mixed = each == Stream::kSounds ? rows_mix_ : beep_mix_;
    std::transform(mixed.begin(), mixed.begin() + static_cast<ptrdiff_t>(count), block_.begin(),
                   SampleOf);
    QueueOf(each).Push(std::span(block_).first(count));
  }
}

void SoundStage::Pull(Stream stream, std::span<int16_t> stereo) {
  SampleQueue& queue = QueueOf(stream);
  while (!stereo.empty()) {
    if (queue.size() == 0) RenderBlock(stream, stereo.size());
    const size_t count = std::min(queue.size(), stereo.size());
    queue.Pop(stereo.first(count));
    stereo = stereo.subspan(count);
    if (stream == Stream::kSounds) rows_pulled_ += static_cast<int64_t>(count / 2);
  }
}

void SoundStage::SetTaken(Stream stream, bool taken) {
  taken_[IndexOf(stream)] = taken;
  QueueOf(stream).Clear();
  if (taken) MixerOf(stream).RestartNewVoices();
  if (stream == Stream::kSounds) rows_pulled_ = 0;
  block_starts_noted_ = 0;
}

void SoundStage::NoteBlockStart() {
  const size_t kept = block_starts_.size();
  if (block_starts_noted_ == kept) {
    first_block_start_ = (first_block_start_ + 1) % kept;
    --block_starts_noted_;
  }
  BlockStart& start = block_starts_[(first_block_start_ + block_starts_noted_) % kept];
  ++block_starts_noted_;
  start.frame = rows_pulled_;
  start.voices = rows_.Where();
  start.limiter = limiter_;
}

int32_t SoundStage::GoBack(int32_t frames) {
  if (!taken_[IndexOf(Stream::kSounds)] || taken_[IndexOf(Stream::kAlarm)]) return 0;
  const int64_t earliest = rows_pulled_ - frames;
  for (size_t i = 0; i < block_starts_noted_; ++i) {
    const BlockStart& start = block_starts_[(first_block_start_ + i) % block_starts_.size()];
    if (start.frame < earliest) continue;
    if (!start.voices.complete) return 0;
    rows_.GoBack(start.voices);
    limiter_ = start.limiter;
    const auto went = static_cast<int32_t>(rows_pulled_ - start.frame);
    rows_pulled_ = start.frame;
    // Noted again as they are mixed again.
    block_starts_noted_ = i;
    QueueOf(Stream::kSounds).Clear();
    return went;
  }
  return 0;
}

void SoundStage::Render(std::span<int16_t> stereo) {
  taken_ = {true, true};
  // A block at a time, so that neither queue runs over.
  for (size_t at = 0; at < stereo.size(); at += block_.size()) {
    const std::span<int16_t> rows = stereo.subspan(at, std::min(block_.size(), stereo.size() - at));
    std::array<int16_t, 2 * kBlockFrames> beep;
    Pull(Stream::kSounds, rows);
    Pull(Stream::kAlarm, std::span(beep).first(rows.size()));
    for (size_t i = 0; i < rows.size(); ++i) {
      rows[i] = static_cast<int16_t>(std::clamp(rows[i] + beep[i], -32767, 32767));
    }
  }
}

void SoundStage::SampleQueue::Push(std::span<const int16_t> more) {
  // What cannot fit drops the oldest samples first.
  const size_t capacity = samples_.size();
  if (more.size() >= capacity) {
    more = more.last(capacity);
    front_ = 0;
    size_ = 0;
  }
  const size_t dropped = std::max(size_ + more.size(), capacity) - capacity;
  front_ = (front_ + dropped) % capacity;
  size_ -= dropped;
  // Written in at most two runs: up to the end of the storage, then from its
  // start.
  const size_t back = (front_ + size_) % capacity;
  const size_t first_run = std::min(more.size(), capacity - back);
  std::copy_n(more.begin(), first_run, samples_.begin() + static_cast<ptrdiff_t>(back));
  std::copy(more.begin() + static_cast<ptrdiff_t>(first_run), more.end(), samples_.begin());
  size_ += more.size();
}

void SoundStage::SampleQueue::Pop(std::span<int16_t> into) {
  const size_t capacity = samples_.size();
  const size_t count = std::min(into.size(), size_);
  const size_t first_run = std::min(count, capacity - front_);
  std::copy_n(samples_.begin() + static_cast<ptrdiff_t>(front_), first_run, into.begin());
  std::copy_n(samples_.begin(), count - first_run,
              into.begin() + static_cast<ptrdiff_t>(first_run));
  front_ = (front_ + count) % capacity;
  size_ -= count;
  std::fill(into.begin() + static_cast<ptrdiff_t>(count), into.end(), int16_t{0});
}

}  // namespace lullbrook
