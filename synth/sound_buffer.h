#pragma once

#include <cstdint>
#include <memory_resource>
#include <optional>

#include "synth/block_memory.h"

namespace lullbrook {

// The block one generation writes its WAV image into. It is obtained anew for
// every generation, is not cleared (every byte of the image is written by a
// generator or the header step), and is released as soon as the image has
// been handed to the audio output.
class SoundBuffer {
 public:
  static constexpr int32_t kBytes = 10'000'000;
  // Samples 0 to 4,999,977 fit after the header.
  static constexpr int32_t kSampleCapacity = (kBytes - 44) / 2;

  // Returns nothing when the block cannot be had; the caller then runs no
  // generator. Tests pass a memory resource that refuses.
  static std::optional<SoundBuffer> Obtain(std::pmr::memory_resource* memory = LargeBlockMemory());

  SoundBuffer(SoundBuffer&& other) noexcept;
  SoundBuffer& operator=(SoundBuffer&& other) noexcept;
  SoundBuffer(const SoundBuffer&) = delete;
  SoundBuffer& operator=(const SoundBuffer&) = delete;
  ~SoundBuffer();

  uint8_t* Data() { return bytes_; }
  const uint8_t* Data() const { return bytes_; }

 private:
  SoundBuffer(std::pmr::memory_resource* memory, uint8_t* bytes) : memory_(memory), bytes_(bytes) {}
  void Release();

  std::pmr::memory_resource* memory_ = nullptr;
  uint8_t* bytes_ = nullptr;
};

}  // namespace lullbrook
