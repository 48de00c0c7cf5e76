#pragma once

#include <AL/alc.h>
#include <AL/alext.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace lullbrook {

// An OpenAL Soft device with its one context: either a loopback device that
// mixes into memory only when asked, or one of OpenAL Soft's own outputs,
// mixed and played on its own thread.
class MixerDevice {
 public:
  // The rate every device mixes at: the rate every image is written at. A
  // mixer at that rate steps through a sound at any rate to within 5.4
  // samples per second; at the 48000 of many sound servers the step is
  // coarser, so the server is left to convert the finished mix instead.
  static constexpr int32_t kMixerRate = 44100;

  // A stereo loopback device rendering `sample_type` samples (ALC_SHORT_SOFT,
  // ALC_FLOAT_SOFT) at `sample_rate`; nothing without ALC_SOFT_loopback.
  static std::unique_ptr<MixerDevice> OpenLoopback(ALCint sample_type, int32_t sample_rate);
  // Whether OpenLoopback can be asked for those samples, found out without
  // making the context, and the room for its voices, that it would make.
  static bool LoopbackRenders(ALCint sample_type, int32_t sample_rate);
  // The output OpenAL Soft itself would choose, named from its own list of
  // outputs; never its null output or its wave-file writer, which reach no
  // listener. Nothing when no other output is listed or it cannot be opened.
  static std::unique_ptr<MixerDevice> OpenListedOutput();

  ~MixerDevice();
  MixerDevice(const MixerDevice&) = delete;
  MixerDevice& operator=(const MixerDevice&) = delete;

  // OpenAL calls act on the calling thread's current context; every user of
  // a device makes it current first, since several devices are open at once.
  void MakeCurrent() const;
  bool IsLoopback() const { return render_samples_ != nullptr; }
  // Loopback only: mixes the next `frame_count` frames into `frames`. Safe on
  // another thread than the one changing the device's sources.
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

// The name of the output OpenAL Soft lists as its default, or else the first
// it lists, leaving out the null output and the wave-file writer; nothing when
// none is left.
std::optional<std::string> ListedOutputName();

}  // namespace lullbrook
