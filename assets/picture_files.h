#pragma once

#include <cstdint>
#include <span>

namespace lullbrook {

// The pictures the program shows, each stored in the executable as the icon
// file the drawing script in this folder wrote.
enum class PictureName {
  kAboutImage,       // 210 x 226, 256 colours, fully opaque
  kPlayingImage,     // 82 x 23, 32-bit with alpha
  kStopImage,        // 82 x 23, 32-bit with alpha
  kPlayImage,        // 82 x 23, 32-bit with alpha
  kApplicationIcon,  // 16, 32 and 48 pixels, 32-bit with alpha
};

// Returns the bytes of the stored icon file, for decoding from memory; they
// stay in place until the program ends. The files are compiled in, so the
// result is empty only if the resources were left out of the link.
std::span<const uint8_t> PictureFileBytes(PictureName name);

// The same picture drawn at twice its size (the icon at 32, 64 and 96
// pixels), for screens of high pixel density: an icon file, except for the
// about picture, whose 420 pixels are too wide for one and come as a PNG.
std::span<const uint8_t> DoubleSizePictureFileBytes(PictureName name);

}  // namespace lullbrook
