#pragma once

#include <AL/alc.h>
#include <AL/alext.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace lullbrook {

// An OpenAL Soft device with its one context: either the default output of
// the sound system, mixed and played on OpenAL's own thread, or a loopback
// device that mixes into memory only when asked.
class MixerDevice {
 public:
  // The rate the default output mixes at, whatever the sound system's own.
  static constexpr int32_t kMixerRate = 44100;

  // The default output. Nothing when no sound server or card can be opened,
  // and also when OpenAL would fall back to one of its backends that reach
  // no sound system (its null output or wave-file writer).
  static std::unique_ptr<MixerDevice> OpenDefault();
  // A stereo loopback device rendering `sample_type` samples (ALC_SHORT_SOFT,
  // ALC_FLOAT_SOFT) at `sample_rate`; nothing without ALC_SOFT_loopback.
  static std::unique_ptr<MixerDevice> OpenLoopback(ALCint sample_type, int32_t sample_rate);

  ~MixerDevice();
  MixerDevice(const MixerDevice&) = delete;
  MixerDevice& operator=(const MixerDevice&) = delete;

  // OpenAL calls act on the calling thread's current context; every user of
  // a device makes it current first, since several devices may be open at
  // once, each used on its own thread.
  void MakeCurrent() const;
  // False once the sound system has dropped the device (its server went
  // away); a loopback device is always connected.
  bool IsConnected() const;
  bool IsLoopback() const { return render_samples_ != nullptr; }
  // Loopback only: mixes the next `frame_count` frames into `frames`.
  void Render(void* frames, int32_t frame_count) const;

 private:
  MixerDevice(ALCdevice* device, LPALCRENDERSAMPLESSOFT render_samples)
      : device_(device), render_samples_(render_samples) {}
  // Creates the context with `attributes` (pairs, without the closing 0).
  static std::unique_ptr<MixerDevice> WithContext(std::unique_ptr<MixerDevice> mixer,
                                                  std::vector<ALCint> attributes);

  ALCdevice* device_;
  ALCcontext* context_ = nullptr;
  LPALCRENDERSAMPLESSOFT render_samples_;
};

}  // namespace lullbrook
