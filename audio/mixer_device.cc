#include "audio/mixer_device.h"

#include <AL/efx.h>
#ifdef __linux__
#include <alsa/asoundlib.h>
#endif

#include <algorithm>
#include <array>
#include <chrono>
#include <string_view>
#include <vector>

#include "audio/background_work.h"
#include "platform/room.h"

namespace lullbrook {
namespace {

// Names of the OpenAL Soft outputs that accept a device without any sound
// reaching a listener. Opening one of them would hide a missing sound system,
// and the wave-file writer would overwrite a file.
constexpr std::array<std::string_view, 2> kSilentOutputs = {"No Output", "Wave File Writer"};

// OpenAL Soft 1.19's alcCreateContext does not check every allocation it
// makes, and writes through one that failed: under an address-space limit
// (ulimit -v) the program would die there. So a context is made only while at
// least this much address space is free, four times what one takes (about
// 7.6 MB for its 256 voices), for what other threads take meanwhile.
constexpr size_t kContextAddressSpace = size_t{32} << 20;

bool IsSilentOutput(std::string_view name) {
  return std::find(kSilentOutputs.begin(), kSilentOutputs.end(), name) != kSilentOutputs.end();
}

// The names of a list OpenAL returns as strings one after another, ending in
// an empty one.
std::vector<std::string> NamesOf(const ALCchar* list) {
  std::vector<std::string> names;
  for (const ALCchar* name = list; name != nullptr && *name != '\0';
       name += std::string_view(name).size() + 1) {
    names.emplace_back(name);
  }
  return names;
}

// The mixer sums the voices at their own gains and the output limits the sum
// itself. OpenAL Soft's output limiter stays off: it raises quiet sound (a
// row at volume 1 came out 12.6 dB too loud, at volume 50 0.26 dB), and still
// let samples reach full scale.
void AppendLimiterOff(ALCdevice* device, std::vector<ALCint>& attributes) {
  if (alcIsExtensionPresent(device, "ALC_SOFT_output_limiter") == ALC_TRUE) {
    attributes.insert(attributes.end(), {ALC_OUTPUT_LIMITER_SOFT, ALC_FALSE});
  }
}

// The program uses no effects. OpenAL Soft makes room in every one of a
// context's 256 voices for each effect send it may have (two unless told),
// about 0.75 MB per context that no sound ever uses.
void AppendNoEffectSends(ALCdevice* device, std::vector<ALCint>& attributes) {
  if (alcIsExtensionPresent(device, "ALC_EXT_EFX") == ALC_TRUE) {
    attributes.insert(attributes.end(), {ALC_MAX_AUXILIARY_SENDS, 0});
  }
}

// An output that stopped answering would hold the closing of its device for
// as long as its library waits; the window waits this long at most.
constexpr std::chrono::milliseconds kCloseBound{1000};

void CloseDevice(ALCdevice* device, ALCcontext* context) {
  if (context != nullptr) alcDestroyContext(context);
  alcCloseDevice(device);
}

// The name under which OpenAL Soft lists ALSA's default device.
constexpr std::string_view kAlsaDefault = "ALSA Default";

#ifdef __linux__
// alsa-lib writes a complaint to standard error for every device it cannot
// open; the program says "No sound available" itself, so they stay unsaid.
void KeepAlsaQuiet(const char*, int, const char*, int, const char*, ...) {}

void QuietenAlsa() { snd_lib_error_set_handler(&KeepAlsaQuiet); }

// Whether ALSA's default device opens, asked without a word on standard error,
// before OpenAL Soft, which would report a failure there, is let try it.
bool AlsaDefaultOpens() {
  snd_pcm_t* pcm = nullptr;
  if (snd_pcm_open(&pcm, "default", SND_PCM_STREAM_PLAYBACK, SND_PCM_NONBLOCK) < 0) return false;
  snd_pcm_close(pcm);
  return true;
}
#else
// Elsewhere there is no ALSA, and OpenAL Soft lists no device of it.
void QuietenAlsa() {}
bool AlsaDefaultOpens() { return false; }
#endif

// OpenAL Soft's loopback device, where it offers one.
struct LoopbackFunctions {
  LPALCLOOPBACKOPENDEVICESOFT open;
  LPALCISRENDERFORMATSUPPORTEDSOFT renders;
  LPALCRENDERSAMPLESSOFT render;
};

std::optional<LoopbackFunctions> OfferedLoopback() {
  if (alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback") != ALC_TRUE) return std::nullopt;
  const LoopbackFunctions loopback{
      reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
          alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT")),
      reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(
          alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT")),
      reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"))};
  if (!loopback.open || !loopback.renders || !loopback.render) return std::nullopt;
  return loopback;
}

}  // namespace

std::optional<std::string> ListedOutputName() {
  if (alcIsExtensionPresent(nullptr, "ALC_ENUMERATE_ALL_EXT") != ALC_TRUE) return std::nullopt;
  const std::vector<std::string> names = NamesOf(alcGetString(nullptr, ALC_ALL_DEVICES_SPECIFIER));
  const ALCchar* preferred = alcGetString(nullptr, ALC_DEFAULT_ALL_DEVICES_SPECIFIER);
  if (preferred != nullptr && !IsSilentOutput(preferred) &&
      std::find(names.begin(), names.end(), preferred) != names.end()) {
    return std::string(preferred);
  }
  const auto listed = std::find_if(names.begin(), names.end(),
                                   [](const std::string& name) { return !IsSilentOutput(name); });
  if (listed == names.end()) return std::nullopt;
  return *listed;
}

std::unique_ptr<MixerDevice> MixerDevice::OpenListedOutput() {
  QuietenAlsa();
  const std::optional<std::string> name = ListedOutputName();
  if (!name || (*name == kAlsaDefault && !AlsaDefaultOpens())) return nullptr;
  ALCdevice* device = alcOpenDevice(name->c_str());
  if (device == nullptr) return nullptr;
  std::unique_ptr<MixerDevice> mixer = WithContext(
      std::unique_ptr<MixerDevice>(new MixerDevice(device, nullptr)), {ALC_FREQUENCY, kMixerRate});
  // The device may be opened on one thread and used on another.
  alcSetThreadContext(nullptr);
  return mixer;
}

std::unique_ptr<MixerDevice> MixerDevice::OpenLoopback(ALCint sample_type, int32_t sample_rate) {
  const std::optional<LoopbackFunctions> loopback = OfferedLoopback();
  if (!loopback) return nullptr;
  ALCdevice* device = loopback->open(nullptr);
  if (device == nullptr) return nullptr;
  return WithContext(std::unique_ptr<MixerDevice>(new MixerDevice(device, loopback->render)),
                     {ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, sample_type,
                      ALC_FREQUENCY, sample_rate});
}

bool MixerDevice::LoopbackRenders(ALCint sample_type, int32_t sample_rate) {
  const std::optional<LoopbackFunctions> loopback = OfferedLoopback();
  if (!loopback) return false;
  ALCdevice* device = loopback->open(nullptr);
  if (device == nullptr) return false;
  const bool renders =
      loopback->renders(device, sample_rate, ALC_STEREO_SOFT, sample_type) == ALC_TRUE;
  alcCloseDevice(device);
  return renders;
}

std::unique_ptr<MixerDevice> MixerDevice::WithContext(std::unique_ptr<MixerDevice> mixer,
                                                      std::vector<ALCint> attributes) {
  AppendLimiterOff(mixer->device_, attributes);
  AppendNoEffectSends(mixer->device_, attributes);
  attributes.push_back(0);
  if (!AddressSpaceLeftFor(kContextAddressSpace)) return nullptr;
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

void MixerDevice::Render(void* frames, int32_t frame_count) const {
  if (IsLoopback() && frame_count > 0) render_samples_(device_, frames, frame_count);
}

}  // namespace lullbrook
