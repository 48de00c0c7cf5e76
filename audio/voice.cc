#include "audio/voice.h"

#include <AL/alext.h>

#ifdef __linux__
#include <sys/mman.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <atomic>
#include <bit>
#include <climits>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

namespace lullbrook {
namespace {

// OpenAL takes 16-bit samples in the machine's byte order and the images hold
// them little-endian, so they are handed over as they are.
static_assert(std::endian::native == std::endian::little);

// OpenAL Soft 1.19 offers its buffers' storage to be written in place
// (AL_SOFTX_map_buffer, an extension still marked experimental, so not in its
// headers): storage is made without samples, then mapped for writing.
using MapFlags = unsigned int;  // the extension's ALbitfieldSOFT
using BufferStorageFunction = void(AL_APIENTRY*)(ALuint buffer, ALenum format, const ALvoid* data,
                                                 ALsizei size, ALsizei rate, MapFlags flags);
using MapBufferFunction = void*(AL_APIENTRY*)(ALuint buffer, ALsizei offset, ALsizei length,
                                              MapFlags access);
using UnmapBufferFunction = void(AL_APIENTRY*)(ALuint buffer);
constexpr MapFlags kMapWrite = 0x2;

struct StorageMapping {
  BufferStorageFunction storage = nullptr;
  MapBufferFunction map = nullptr;
  UnmapBufferFunction unmap = nullptr;
};

// The mapping functions, when the current context offers them.
std::optional<StorageMapping> OfferedMapping() {
  if (alIsExtensionPresent("AL_SOFTX_map_buffer") != AL_TRUE) return std::nullopt;
  StorageMapping mapping{
      reinterpret_cast<BufferStorageFunction>(alGetProcAddress("alBufferStorageSOFT")),
      reinterpret_cast<MapBufferFunction>(alGetProcAddress("alMapBufferSOFT")),
      reinterpret_cast<UnmapBufferFunction>(alGetProcAddress("alUnmapBufferSOFT"))};
  if (!mapping.storage || !mapping.map || !mapping.unmap) return std::nullopt;
  return mapping;
}

// Asks the system to back the whole pages of [start, start + bytes) with huge
// pages as they are first written, where it offers them; only a hint.
void AdviseHugePages([[maybe_unused]] void* start, [[maybe_unused]] size_t bytes) {
#ifdef __linux__
  const uintptr_t page = static_cast<uintptr_t>(sysconf(_SC_PAGESIZE));
  const uintptr_t first = (reinterpret_cast<uintptr_t>(start) + page - 1) & ~(page - 1);
  const uintptr_t end = (reinterpret_cast<uintptr_t>(start) + bytes) & ~(page - 1);
  if (end > first) madvise(reinterpret_cast<void*>(first), end - first, MADV_HUGEPAGE);
#endif
}

// How many times voices were started, counted as each starts.
std::atomic<uint64_t> starts = 0;

// The mapping functions, asked for once.
const std::optional<StorageMapping>& Mapping() {
  static const std::optional<StorageMapping> mapping = OfferedMapping();
  return mapping;
}

// Fresh storage of `bytes` for `buffer`, mapped for writing and advised into
// huge pages: the system then clears a brown noise's 9 MB in a few large
// pages as the writing reaches them, where a plain alBufferData copy meets
// each of 2,200 small pages with a page fault of its own. Null when OpenAL
// cannot make it; unmapped by the caller.
void* MapFreshStorage(const StorageMapping& mapping, ALuint buffer, ALenum format, ALsizei bytes,
                      ALsizei rate) {
  mapping.storage(buffer, format, nullptr, bytes, rate, kMapWrite);
  if (alGetError() != AL_NO_ERROR) return nullptr;
  void* storage = mapping.map(buffer, 0, bytes, kMapWrite);
  if (storage != nullptr) AdviseHugePages(storage, static_cast<size_t>(bytes));
  return storage;
}

// Copies the samples into fresh storage of `buffer`; whether OpenAL took
// them.
bool FillBuffer(ALuint buffer, ALenum format, const WavSound& sound) {
  const auto size = static_cast<ALsizei>(sound.samples.size());
  const std::optional<StorageMapping>& mapping = Mapping();
  if (!mapping) {
    alBufferData(buffer, format, sound.samples.data(), size, sound.sample_rate);
    return alGetError() == AL_NO_ERROR;
  }
  void* storage = MapFreshStorage(*mapping, buffer, format, size, sound.sample_rate);
  if (storage == nullptr) return false;
  std::memcpy(storage, sound.samples.data(), sound.samples.size());
  mapping->unmap(buffer);
  return alGetError() == AL_NO_ERROR;
}

// Has `write` write into fresh storage of `buffer` for `capacity` mono
// samples, and makes the buffer loop over what it wrote; whether it wrote
// any and OpenAL took them. Without the mapping the samples are written
// into a block of the program's and copied.
bool WriteBuffer(ALuint buffer, int32_t capacity, int32_t rate, const SampleWriter& write) {
  const auto bytes = static_cast<ALsizei>(capacity * sizeof(int16_t));
  const std::optional<StorageMapping>& mapping = Mapping();
  if (!mapping) {
    std::vector<int16_t> samples(static_cast<size_t>(capacity));
    const int32_t count = write(samples);
    if (count <= 0) return false;
    alBufferData(buffer, AL_FORMAT_MONO16, samples.data(), count * 2, rate);
    return alGetError() == AL_NO_ERROR;
  }
  void* storage = MapFreshStorage(*mapping, buffer, AL_FORMAT_MONO16, bytes, rate);
  if (storage == nullptr) return false;
  const int32_t count =
      write(std::span(static_cast<int16_t*>(storage), static_cast<size_t>(capacity)));
  mapping->unmap(buffer);
  if (count <= 0 || count > capacity) return false;
  const ALint loop[] = {0, count};
  alBufferiv(buffer, AL_LOOP_POINTS_SOFT, loop);
  return alGetError() == AL_NO_ERROR;
}

std::optional<ALuint> BufferOf(const WavSound& sound) {
  if (sound.samples.size() > INT_MAX) return std::nullopt;
  alGetError();
  ALuint buffer = 0;
  alGenBuffers(1, &buffer);
  if (alGetError() != AL_NO_ERROR) return std::nullopt;
  if (!FillBuffer(buffer, sound.channels == 1 ? AL_FORMAT_MONO16 : AL_FORMAT_STEREO16, sound)) {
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
  return Of(*buffer, sound.channels, sound.sample_rate, settings);
}

std::optional<Voice> Voice::Write(int32_t capacity, int32_t sample_rate, const SampleWriter& write,
                                  const SourceSettings& settings) {
  if (capacity <= 0 || capacity > INT_MAX / 2) return std::nullopt;
  alGetError();
  ALuint buffer = 0;
  alGenBuffers(1, &buffer);
  if (alGetError() != AL_NO_ERROR) return std::nullopt;
  if (!WriteBuffer(buffer, capacity, sample_rate, write)) {
    alDeleteBuffers(1, &buffer);
    return std::nullopt;
  }
  return Of(buffer, 1, sample_rate, settings);
}

std::optional<Voice> Voice::Of(ALuint buffer, int32_t channels, int32_t written_rate,
                               const SourceSettings& settings) {
  const float level = channels == 1 ? settings.mono_level : 1.0f;
  const std::optional<ALuint> source = SourceFor(buffer, settings, level);
  if (!source) {
    alDeleteBuffers(1, &buffer);
    return std::nullopt;
  }
  return Voice(buffer, *source, written_rate, level);
}

Voice::Voice(Voice&& other) noexcept
    : buffer_(std::exchange(other.buffer_, 0)),
      source_(std::exchange(other.source_, 0)),
      written_rate_(other.written_rate_),
      level_(other.level_),
      start_(other.start_.load()) {}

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
  start_.store(++starts, std::memory_order_release);
}

uint64_t Voice::LatestStart() { return starts.load(std::memory_order_acquire); }

void Voice::SetRate(int32_t rate) {
  if (rate <= 0) return;
  alSourcef(source_, AL_PITCH, static_cast<float>(static_cast<double>(rate) / written_rate_));
}

void Voice::SetGainFactor(double gain_factor) {
  alSourcef(source_, AL_GAIN, static_cast<float>(gain_factor * level_));
}

double Voice::Offset() const {
  ALdouble offset = 0.0;
  alGetSourcedvSOFT(source_, AL_SAMPLE_OFFSET, &offset);
  return offset;
}

void Voice::Seek(double offset) { alSourcedSOFT(source_, AL_SAMPLE_OFFSET, offset); }

bool Voice::IsPlaying() const {
  ALint state = AL_STOPPED;
  alGetSourcei(source_, AL_SOURCE_STATE, &state);
  return state == AL_PLAYING;
}

}  // namespace lullbrook
