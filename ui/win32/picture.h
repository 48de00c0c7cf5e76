#pragma once

// Pictures of the Win32 back end: icons decoded from icon files (or PNG
// files, for the drawings at twice the size) held in memory.

#include <windows.h>

#include <cstdint>
#include <initializer_list>
#include <span>
#include <utility>

namespace lullbrook {

struct PictureSize {
  int32_t width;
  int32_t height;
};

// The first image of an icon file at its own size, with its transparency;
// null when the bytes are no icon file.
HICON DecodeIconFile(std::span<const uint8_t> icon_file);
// The same, or the image of a PNG file.
HICON DecodeImageFile(std::span<const uint8_t> image_file);
// Of the images in the icon files, the one whose width is nearest `width`,
// taking a larger one over a smaller one; null when the files hold none.
HICON DecodeIconNearest(std::initializer_list<std::span<const uint8_t>> icon_files, int32_t width);
PictureSize SizeOf(HICON icon);

// A picture, with its drawing at twice the size once given; it destroys its
// icons when it goes.
class Picture {
 public:
  explicit Picture(HICON icon) : icon_(icon) {}
  Picture(Picture&& other) noexcept
      : icon_(std::exchange(other.icon_, nullptr)),
        double_size_(std::exchange(other.double_size_, nullptr)) {}
  Picture& operator=(Picture&&) = delete;
  ~Picture();

  void SetDoubleSize(HICON icon);
  // The drawing for a screen of `dpi` dots per inch: the one at twice the
  // size above 96, when there is one.
  HICON ForDpi(uint32_t dpi) const;

 private:
  HICON icon_;
  HICON double_size_ = nullptr;
};

}  // namespace lullbrook
