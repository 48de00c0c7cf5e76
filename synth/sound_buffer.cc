/*
 * Owns one kBytes block from a polymorphic memory resource. Obtain turns an allocation failure
 * into an empty optional. A move hands the block on and leaves the source holding null. Release
 * returns the block with the same size and alignment it was allocated with.
 */
#include "synth/sound_buffer.h"

#include <new>
#include <utility>

namespace lullbrook {

std::optional<SoundBuffer> SoundBuffer::Obtain(std::pmr::memory_resource* memory) {
  try {
    // Deliberately not cleared: every byte of the image is written explicitly.
    auto* bytes = static_cast<uint8_t*>(memory->allocate(kBytes, alignof(uint64_t)));
    return SoundBuffer(memory, bytes);
  } catch (const std::bad_alloc&) {
    return std::nullopt;
  }
}

SoundBuffer::SoundBuffer(SoundBuffer&& other) noexcept
    : memory_(other.memory_), bytes_(std::exchange(other.bytes_, nullptr)) {}

SoundBuffer& SoundBuffer::operator=(SoundBuffer&& other) noexcept {
  if (this != &other) {
    Release();
    memory_ = other.memory_;
    bytes_ = std::exchange(other.bytes_, nullptr);
  }
  return *this;
}

SoundBuffer::~SoundBuffer() { Release(); }

// The pointer is null after a move or an earlier release, so the block is never freed twice.
void SoundBuffer::Release() {
  if (bytes_ != nullptr)
    memory_->deallocate(std::exchange(bytes_, nullptr), kBytes, alignof(uint64_t));
}

}  // namespace lullbrook
