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
  std::unique_ptr<MixerDevice> rows = MixerDevice::OpenLoopback(ALC_FLOAT_SOFT, sample_rate);
  if (!rows) return nullptr;
  std::unique_ptr<MixerDevice> beep = MixerDevice::OpenLoopback(ALC_FLOAT_SOFT, sample_rate);
  if (!beep) return nullptr;
  return std::unique_ptr<SoundStage>(new SoundStage(std::move(rows), std::move(beep), settings));
}

void SoundStage::RenderBlock(Stream pulled, size_t samples) {
  const size_t count = std::min(samples, rows_mix_.size());
  const auto frames = static_cast<int32_t>(count / 2);
  rows_.Render(rows_mix_.data(), frames);
  beep_.Render(beep_mix_.data(), frames);
  limiter_.Process(std::span(rows_mix_).first(count), std::span(beep_mix_).first(count));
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
  }
}

void SoundStage::SetTaken(Stream stream, bool taken) {
  taken_[IndexOf(stream)] = taken;
  QueueOf(stream).Clear();
}

void SoundStage::RenderHeard(std::span<int16_t> stereo) {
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
  for (int16_t sample : more) {
    if (size_ == samples_.size()) {
      front_ = (front_ + 1) % samples_.size();
      --size_;
    }
    samples_[(front_ + size_) % samples_.size()] = sample;
    ++size_;
  }
}

void SoundStage::SampleQueue::Pop(std::span<int16_t> into) {
  const size_t count = std::min(into.size(), size_);
  for (size_t i = 0; i < count; ++i) into[i] = samples_[(front_ + i) % samples_.size()];
  front_ = (front_ + count) % samples_.size();
  size_ -= count;
  std::fill(into.begin() + static_cast<ptrdiff_t>(count), into.end(), int16_t{0});
}

}  // namespace lullbrook
