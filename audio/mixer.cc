/*
 * Keeps one OpenAL Soft device and its voices by slot, opening the device through the opener when
 * the first voice is given. Calls from the owning thread make the device's context current before
 * touching voices. device_lock_ is held wherever the device is set or the map changes, and by
 * Render, Where, GoBack and RestartNewVoices, which may run on the rendering thread.
 */
#include "audio/mixer.h"

#include <algorithm>
#include <optional>
#include <span>

namespace lullbrook {

Mixer::~Mixer() {
  if (!device_) return;
  device_->MakeCurrent();
  voices_.clear();
}

bool Mixer::Load(SlotId slot, const WavSound& sound) {
  return Give(slot, [&] { return Voice::Load(sound, settings_); });
}

bool Mixer::Write(SlotId slot, int32_t capacity, int32_t sample_rate, const SampleWriter& write) {
  return Give(slot, [&] { return Voice::Write(capacity, sample_rate, write, settings_); });
}

bool Mixer::Give(SlotId slot, const std::function<std::optional<Voice>()>& make) {
  // Freeing first means a failed make leaves the slot empty rather than still holding the old
  // voice.
  Free(slot);
  if (!EnsureDevice()) return false;
  device_->MakeCurrent();
  std::optional<Voice> voice = make();
  if (!voice) return false;
  // The lock is taken only to insert, so Render never sees the map mid-change, while making the
  // voice ran outside it.
  const std::lock_guard<std::mutex> hold(device_lock_);
  voices_.emplace(slot, std::move(*voice));
  return true;
}

bool Mixer::Free(SlotId slot) {
  const auto found = voices_.find(slot);
  // An unknown slot returns before device_ is touched, which stays null until a voice is first
  // given.
  if (found == voices_.end()) return false;
  device_->MakeCurrent();
  const std::lock_guard<std::mutex> hold(device_lock_);
  voices_.erase(found);
  return true;
}

Voice* Mixer::Find(SlotId slot) {
  const auto found = voices_.find(slot);
  if (found == voices_.end()) return nullptr;
  device_->MakeCurrent();
  return &found->second;
}

bool Mixer::AnySounding() {
  if (voices_.empty()) return false;
  device_->MakeCurrent();
  return std::any_of(voices_.begin(), voices_.end(),
                     [](const auto& numbered) { return numbered.second.IsPlaying(); });
}

void Mixer::Render(float* frames, int32_t frame_count) const {
  const std::lock_guard<std::mutex> hold(device_lock_);
  if (device_) {
    device_->Render(frames, frame_count);
  } else {
    // Silence fills both channels, 2 floats per frame, and nothing for a negative count.
    std::fill_n(frames, 2 * std::max(frame_count, 0), 0.0f);
  }
}

namespace {

// Makes a device's context current on this thread for as long as it lasts,
// then puts back the thread's own: a rendering thread that ends with a
// context current has OpenAL Soft warn of a leak.
class CurrentFor {
 public:
  explicit CurrentFor(const MixerDevice& device) : before_(alcGetThreadContext()) {
    device.MakeCurrent();
  }
  ~CurrentFor() { alcSetThreadContext(before_); }
  CurrentFor(const CurrentFor&) = delete;
  CurrentFor& operator=(const CurrentFor&) = delete;

 private:
  ALCcontext* before_;
};

}  // namespace

Mixer::Positions Mixer::Where() const {
  Positions where;
  const std::lock_guard<std::mutex> hold(device_lock_);
  if (!device_) return where;
  const CurrentFor current(*device_);
  for (const auto& [slot, voice] : voices_) {
    if (!voice.IsPlaying()) continue;
    // Example: with kMost at 8, a ninth sounding voice ends the walk and marks the positions
    // incomplete.
    if (where.count == Positions::kMost) {
      where.complete = false;
      break;
    }
    where.at[where.count++] = {slot, voice.Start(), voice.Offset()};
  }
  return where;
}

void Mixer::GoBack(const Positions& where) {
  const std::lock_guard<std::mutex> hold(device_lock_);
  if (!device_) return;
  device_->MakeCurrent();
  for (const Position& position : std::span(where.at).first(where.count)) {
    const auto found = voices_.find(position.slot);
    if (found == voices_.end()) continue;
    Voice& voice = found->second;
    // A voice whose start changed was played anew since, so the saved offset no longer belongs to
    // it.
    if (voice.Start() == position.start && voice.IsPlaying()) voice.Seek(position.offset);
  }
}

void Mixer::RestartNewVoices() {
  // Example: with starts_seen_ at 4 and a latest start of 6, playing voices started at 5 and 6 go
  // back to sample 0, and the next call skips them.
  const uint64_t latest = Voice::LatestStart();
  const std::lock_guard<std::mutex> hold(device_lock_);
  if (!device_) return;
  const CurrentFor current(*device_);
  for (auto& [slot, voice] : voices_) {
    if (voice.Start() > starts_seen_ && voice.IsPlaying()) voice.Seek(0.0);
  }
  starts_seen_ = latest;
}

bool Mixer::EnsureDevice() {
  if (device_) return true;
  if (!open_device_) return false;
  // Opened outside the lock: Render goes on with silence meanwhile.
  std::unique_ptr<MixerDevice> opened = open_device_();
  if (!opened) return false;
  const std::lock_guard<std::mutex> hold(device_lock_);
  device_ = std::move(opened);
  return true;
}

}  // namespace lullbrook
