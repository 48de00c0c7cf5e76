#pragma once

#include <AL/al.h>

#include <cstdint>
#include <optional>

#include "audio/source_settings.h"
#include "audio/wav_chunks.h"

namespace lullbrook {

// One voice of the mixer: an OpenAL buffer holding the only copy of a loaded
// sound's samples, and the one source that plays it. Its device's context
// must be current for every call, destruction included.
class Voice {
 public:
  // Copies the samples; nothing when OpenAL cannot take them. The new voice is
  // silent and set to play at the sound's written rate.
  static std::optional<Voice> Load(const WavSound& sound, const SourceSettings& settings);

  Voice(Voice&& other) noexcept;
  Voice& operator=(Voice&& other) = delete;
  Voice(const Voice&) = delete;
  Voice& operator=(const Voice&) = delete;
  // Stops the source at once and discards the samples.
  ~Voice();

  // Sets the gain, then starts from the first sample.
  void Play(bool loop, double gain_factor);
  // Samples per second; pitch and speed change together from the current
  // position. Rates of 0 or below are ignored.
  void SetRate(int32_t rate);
  // An amplitude factor, 1 for the written level.
  void SetGainFactor(double gain_factor);
  bool IsPlaying() const;

 private:
  Voice(ALuint buffer, ALuint source, int32_t written_rate, float level)
      : buffer_(buffer), source_(source), written_rate_(written_rate), level_(level) {}

  ALuint buffer_;
  ALuint source_;
  int32_t written_rate_;
  float level_;
};

}  // namespace lullbrook
