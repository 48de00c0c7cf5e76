#include "desk/mixer_device.h"

#include <array>
#include <string_view>
#include <vector>

namespace lullbrook {
namespace {

// Names of the OpenAL Soft backends that accept a device without any sound
// reaching a listener. Opening one of them would hide a missing sound system.
constexpr std::array<std::string_view, 2> kSilentBackendDevices = {"No Output", "Wave File Writer"};

bool ReachesSoundSystem(ALCdevice* device) {
  const ALCchar* name = alcGetString(device, ALC_ALL_DEVICES_SPECIFIER);
  if (name == nullptr) return false;
  for (std::string_view silent : kSilentBackendDevices) {
    if (silent == name) return false;
  }
  return true;
}

// The mixer sums the slots at their own gains and nothing more. OpenAL Soft's
// output limiter would turn every slot down while the sum is loud (a row's
// level would then depend on the others) and costs about as much as the
// resampling of six slots. Where the sum passes full scale it is clipped, as
// by any plain mixer.
void AppendLimiterOff(ALCdevice* device, std::vector<ALCint>& attributes) {
  if (alcIsExtensionPresent(device, "ALC_SOFT_output_limiter") == ALC_TRUE) {
    attributes.insert(attributes.end(), {ALC_OUTPUT_LIMITER_SOFT, ALC_FALSE});
  }
}

}  // namespace

std::unique_ptr<MixerDevice> MixerDevice::OpenDefault() {
  ALCdevice* device = alcOpenDevice(nullptr);
  if (device == nullptr) return nullptr;
  if (!ReachesSoundSystem(device)) {
    alcCloseDevice(device);
    return nullptr;
  }
  return WithContext(std::unique_ptr<MixerDevice>(new MixerDevice(device, nullptr)), {});
}

std::unique_ptr<MixerDevice> MixerDevice::OpenLoopback(ALCint sample_type, int32_t sample_rate) {
  if (alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback") != ALC_TRUE) return nullptr;
  auto open_device = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
      alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
  auto render_samples =
      reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
  if (open_device == nullptr || render_samples == nullptr) return nullptr;
  ALCdevice* device = open_device(nullptr);
  if (device == nullptr) return nullptr;
  return WithContext(std::unique_ptr<MixerDevice>(new MixerDevice(device, render_samples)),
                     {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, sample_type,
                      ALC_FREQUENCY, sample_rate});
}

std::unique_ptr<MixerDevice> MixerDevice::WithContext(std::unique_ptr<MixerDevice> mixer,
                                                      std::vector<ALCint> attributes) {
  AppendLimiterOff(mixer->device_, attributes);
  attributes.push_back(0);
  mixer->context_ = alcCreateContext(mixer->device_, attributes.data());
  if (mixer->context_ == nullptr || alcMakeContextCurrent(mixer->context_) != ALC_TRUE) {
    return nullptr;
  }
  return mixer;
}

MixerDevice::~MixerDevice() {
  if (context_ != nullptr) {
    if (alcGetCurrentContext() == context_) alcMakeContextCurrent(nullptr);
    alcDestroyContext(context_);
  }
  alcCloseDevice(device_);
}

void MixerDevice::MakeCurrent() const { alcMakeContextCurrent(context_); }

void MixerDevice::Render(void* frames, int32_t frame_count) const {
  if (IsLoopback() && frame_count > 0) render_samples_(device_, frames, frame_count);
}

}  // namespace lullbrook
