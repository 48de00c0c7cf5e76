#include "audio/source_settings.h"

#include <AL/alext.h>

#include <array>
#include <cmath>
#include <string_view>

#include "audio/mixer_device.h"
#include "audio/voice.h"

namespace lullbrook {
namespace {

constexpr int32_t kMeasureRate = 44100;
// Long enough for a new source's gain to settle at its target.
constexpr int32_t kMeasureFrames = 1024;
constexpr int16_t kMeasureSample = 16384;

// OpenAL Soft lists its resamplers from the cheapest to the best, so the last
// sinc resampler in the list is the best one.
ALint BestSincResampler() {
  if (alIsExtensionPresent("AL_SOFT_source_resampler") != AL_TRUE) return -1;
  auto resampler_name = reinterpret_cast<LPALGETSTRINGISOFT>(alGetProcAddress("alGetStringiSOFT"));
  if (resampler_name == nullptr) return -1;
  ALint best = -1;
  const ALint count = alGetInteger(AL_NUM_RESAMPLERS_SOFT);
  for (ALint index = 0; index < count; ++index) {
    const ALchar* name = resampler_name(AL_RESAMPLER_NAME_SOFT, index);
    if (name == nullptr) continue;
    const std::string_view text(name);
    if (text.find("Sinc") != text.npos || text.find("sinc") != text.npos) best = index;
  }
  return best;
}

// The level a mono sample of 16384 reaches on the left channel, as a factor.
float MonoCentreGain(const SourceSettings& settings, const MixerDevice& mixer) {
  std::array<int16_t, 64> constant;
  constant.fill(kMeasureSample);
  const WavSound sound{
      1, kMeasureRate, {reinterpret_cast<const uint8_t*>(constant.data()), sizeof(constant)}};
  std::optional<Voice> slot = Voice::Load(sound, settings);
  if (!slot) return 1.0f;
  slot->Play(true, 1.0);
  std::array<float, 2 * kMeasureFrames> stereo{};
  mixer.Render(stereo.data(), kMeasureFrames);
  return stereo[2 * kMeasureFrames - 2] * 32768.0f / kMeasureSample;
}

}  // namespace

SourceSettings SourceSettings::Measure() {
  SourceSettings settings;
  const std::unique_ptr<MixerDevice> mixer =
      MixerDevice::OpenLoopback(ALC_FLOAT_SOFT, kMeasureRate);
  if (!mixer) return settings;
  settings.resampler = BestSincResampler();
  const float centre_gain = MonoCentreGain(settings, *mixer);
  // A measurement that makes no sense leaves the mono level alone.
  if (std::isfinite(centre_gain) && centre_gain > 0.1f && centre_gain <= 1.0f) {
    settings.mono_level = 1.0f / centre_gain;
  }
  return settings;
}

}  // namespace lullbrook
