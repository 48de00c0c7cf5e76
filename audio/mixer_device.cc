#include "audio/mixer_device.h"

#include <array>
#include <chrono>
#include <string_view>
#include <vector>

#include "audio/background_work.h"
#include "audio/sound_system_environment.h"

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

// The mixer sums the slots at their own gains; the audio output keeps that sum
// below full scale itself. OpenAL Soft's output limiter stays off: it raises
// quiet sound (a row at volume 1 came out 12.6 dB too loud, at volume 50
// 0.26 dB), delays everything by a millisecond, still let samples reach full
// scale, and costs about as much as the resampling of six slots.
void AppendLimiterOff(ALCdevice* device, std::vector<ALCint>& attributes) {
  if (alcIsExtensionPresent(device, "ALC_SOFT_output_limiter") == ALC_TRUE) {
    attributes.insert(attributes.end(), {ALC_OUTPUT_LIMITER_SOFT, ALC_FALSE});
  }
}

// A sound server that stopped answering would hold the closing of its
// device for as long as its client library waits; the window waits this long
// at most.
constexpr std::chrono::milliseconds kCloseBound{1000};

void CloseDevice(ALCdevice* device, ALCcontext* context) {
  if (context != nullptr) alcDestroyContext(context);
  alcCloseDevice(device);
}

}  // namespace

std::unique_ptr<MixerDevice> MixerDevice::OpenDefault() {
  const SoundSystemEnvironment environment;
  ALCdevice* device = alcOpenDevice(nullptr);
  if (device == nullptr) return nullptr;
  if (!ReachesSoundSystem(device)) {
    alcCloseDevice(device);
    return nullptr;
  }
  // Every image is written at 44100 samples per second. A mixer at that rate
  // steps through a sound at any rate to within 5.4 samples per second; at
  // the 48000 of many sound servers the step is coarser, so the server is
  // left to convert the finished mix instead.
  std::unique_ptr<MixerDevice> mixer = WithContext(
      std::unique_ptr<MixerDevice>(new MixerDevice(device, nullptr)), {ALC_FREQUENCY, kMixerRate});
  // The device may be opened on one thread and used on another.
  alcSetThreadContext(nullptr);
  return mixer;
}

std::unique_ptr<MixerDevice> MixerDevice::OpenLoopback(ALCint sample_type, int32_t sample_rate) {
  if (alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback") != ALC_TRUE) return nullptr;
  auto open_device = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
      alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
  auto render_samples =
      reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
  if (open_device == nullptr || render_samples == nullptr) return nullptr;
  const SoundSystemEnvironment environment;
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
  if (mixer->context_ == nullptr || alcSetThreadContext(mixer->context_) != ALC_TRUE) {
    return nullptr;
  }
  return mixer;
}

MixerDevice::~MixerDevice() {
  if (context_ != nullptr && alcGetThreadContext() == context_) alcSetThreadContext(nullptr);
  if (IsLoopback()) {
    CloseDevice(device_, context_);
    return;
  }
  BackgroundWork<bool> closing([device = device_, context = context_] {
    CloseDevice(device, context);
    return true;
  });
  closing.Collect(kCloseBound);
}

void MixerDevice::MakeCurrent() const {
  if (alcGetThreadContext() != context_) alcSetThreadContext(context_);
}

bool MixerDevice::IsConnected() const {
  if (IsLoopback()) return true;
  ALCint connected = ALC_TRUE;
  alcGetIntegerv(device_, ALC_CONNECTED, 1, &connected);
  return connected != ALC_FALSE;
}

void MixerDevice::Render(void* frames, int32_t frame_count) const {
  if (IsLoopback() && frame_count > 0) render_samples_(device_, frames, frame_count);
}

}  // namespace lullbrook
