#pragma once

#include <AL/al.h>

#include <cstdint>
#include <optional>

#include "audio/source_settings.h"
#include "audio/wav_chunks.h"

namespace lullbrook {

// One loaded sound: an OpenAL buffer holding OpenAL's own copy of the samples,
// and the one source that plays it. Its device's context must be current for
// every call, destruction included.
class SoundSlot {
 public:
  // Copies the samples; nothing when OpenAL cannot take them. The new slot is
  // silent and set to play at the sound's written rate.
  static std::optional<SoundSlot> Load(const WavSound& sound, const SourceSettings& settings);

  SoundSlot(SoundSlot&& other) noexcept;
  SoundSlot& operator=(SoundSlot&& other) = delete;
  SoundSlot(const SoundSlot&) = delete;
  SoundSlot& operator=(const SoundSlot&) = delete;
  // Stops the source at once and discards the samples.
  ~SoundSlot();

  // Sets the gain, then starts from the first sample.
  void Play(bool loop, double gain_factor);
  // Samples per second; pitch and speed change together from the current
  // position. Rates of 0 or below are ignored.
  void SetFrequency(int32_t rate);
  // An amplitude factor, 1 for the written level.
  void SetGainFactor(double gain_factor);
  bool IsPlaying() const;

 private:
  SoundSlot(ALuint buffer, ALuint source, int32_t written_rate, float level)
      : buffer_(buffer), source_(source), written_rate_(written_rate), level_(level) {}

  ALuint buffer_;
  ALuint source_;
  int32_t written_rate_;
  float level_;
};

}  // namespace lullbrook
