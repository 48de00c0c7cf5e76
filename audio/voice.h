#pragma once

#include <AL/al.h>

#include <atomic>
#include <cstdint>
#include <optional>

#include "audio/sample_writer.h"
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

  // A looping voice of mono samples at `sample_rate`, written by `write`
  // straight into OpenAL's own storage of `capacity` samples, with no copy
  // on the way; it loops over the samples written. Nothing when OpenAL
  // cannot make the room or nothing was written. Silent, set to play at
  // `sample_rate`.
  static std::optional<Voice> Write(int32_t capacity, int32_t sample_rate,
                                    const SampleWriter& write, const SourceSettings& settings);

  Voice(Voice&& other) noexcept;
  Voice& operator=(Voice&& other) = delete;
  Voice(const Voice&) = delete;
  Voice& operator=(const Voice&) = delete;
  // Stops the source at once and discards the samples.
  ~Voice();

  // Sets the gain, then starts from the first sample. A voice written in
  // place only loops: once through, it would go on into its unwritten room.
  void Play(bool loop, double gain_factor);
  // Samples per second; pitch and speed change together from the current
  // position. Rates of 0 or below are ignored.
  void SetRate(int32_t rate);
  // An amplitude factor, 1 for the written level.
  void SetGainFactor(double gain_factor);
  bool IsPlaying() const;
  // Which start of a voice this is: each Play, of any voice, has a number of
  // its own; 0 before the first. Read on any thread.
  uint64_t Start() const { return start_.load(std::memory_order_acquire); }
  // The number the latest start of any voice had.
  static uint64_t LatestStart();
  // Where the voice is in its samples, a fraction of a sample included.
  double Offset() const;
  // Goes to `offset` in its samples; a sounding voice goes on from there.
  void Seek(double offset);

 private:
  Voice(ALuint buffer, ALuint source, int32_t written_rate, float level)
      : buffer_(buffer), source_(source), written_rate_(written_rate), level_(level) {}
  // The voice of `buffer`, or nothing (the buffer deleted) when no source
  // can play it.
  static std::optional<Voice> Of(ALuint buffer, int32_t channels, int32_t written_rate,
                                 const SourceSettings& settings);

  ALuint buffer_;
  ALuint source_;
  int32_t written_rate_;
  float level_;
  std::atomic<uint64_t> start_ = 0;
};

}  // namespace lullbrook
