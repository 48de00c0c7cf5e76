#include "audio/voice.h"

#include <AL/alext.h>

#include <algorithm>
#include <bit>
#include <climits>
#include <utility>

namespace lullbrook {
namespace {

// OpenAL takes 16-bit samples in the machine's byte order and the images hold
// them little-endian, so they are handed over as they are.
static_assert(std::endian::native == std::endian::little);

std::optional<ALuint> BufferOf(const WavSound& sound) {
  if (sound.samples.size() > INT_MAX) return std::nullopt;
  alGetError();
  ALuint buffer = 0;
  alGenBuffers(1, &buffer);
  if (alGetError() != AL_NO_ERROR) return std::nullopt;
  alBufferData(buffer, sound.channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16,
               sound.samples.data(), static_cast<ALsizei>(sound.samples.size()), sound.sample_rate);
  if (alGetError() != AL_NO_ERROR) {
    alDeleteBuffers(1, &buffer);
    return std::nullopt;
  }
  return buffer;
}

// A source that plays its buffer unchanged: at the listener, without distance
// effects, stereo channels straight to their speakers.
std::optional<ALuint> SourceFor(ALuint buffer, const SourceSettings& settings, float level) {
  alGetError();
  ALuint source = 0;
  alGenSources(1, &source);
  if (alGetError() != AL_NO_ERROR) return std::nullopt;
  alSourcei(source, AL_SOURCE_RELATIVE, AL_TRUE);
  alSource3f(source, AL_POSITION, 0.0f, 0.0f, 0.0f);
  alSourcef(source, AL_ROLLOFF_FACTOR, 0.0f);
  alSourcei(source, AL_DIRECT_CHANNELS_SOFT, AL_TRUE);
  if (settings.resampler >= 0) alSourcei(source, AL_SOURCE_RESAMPLER_SOFT, settings.resampler);
  alSourcef(source, AL_MAX_GAIN, std::max(level, 1.0f));
  alSourcef(source, AL_GAIN, level);
  alSourcei(source, AL_BUFFER, static_cast<ALint>(buffer));
  if (alGetError() != AL_NO_ERROR) {
    alDeleteSources(1, &source);
    return std::nullopt;
  }
  return source;
}

}  // namespace

std::optional<Voice> Voice::Load(const WavSound& sound, const SourceSettings& settings) {
  const std::optional<ALuint> buffer = BufferOf(sound);
  if (!buffer) return std::nullopt;
  const float level = sound.channels == 1 ? settings.mono_level : 1.0f;
  const std::optional<ALuint> source = SourceFor(*buffer, settings, level);
  if (!source) {
    alDeleteBuffers(1, &*buffer);
    return std::nullopt;
  }
  return Voice(*buffer, *source, sound.sample_rate, level);
}

Voice::Voice(Voice&& other) noexcept
    : buffer_(std::exchange(other.buffer_, 0)),
      source_(std::exchange(other.source_, 0)),
      written_rate_(other.written_rate_),
      level_(other.level_) {}

Voice::~Voice() {
  if (source_ != 0) {
    alSourceStop(source_);
    alDeleteSources(1, &source_);
  }
  if (buffer_ != 0) alDeleteBuffers(1, &buffer_);
}

void Voice::Play(bool loop, double gain_factor) {
  SetGainFactor(gain_factor);
  alSourcei(source_, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
  // Stopping first makes a sounding slot start over too.
  alSourceStop(source_);
  alSourcePlay(source_);
}

void Voice::SetFrequency(int32_t rate) {
  if (rate <= 0) return;
  alSourcef(source_, AL_PITCH, static_cast<float>(static_cast<double>(rate) / written_rate_));
}

void Voice::SetGainFactor(double gain_factor) {
  alSourcef(source_, AL_GAIN, static_cast<float>(gain_factor * level_));
}

bool Voice::IsPlaying() const {
  ALint state = AL_STOPPED;
  alGetSourcei(source_, AL_SOURCE_STATE, &state);
  return state == AL_PLAYING;
}

}  // namespace lullbrook
