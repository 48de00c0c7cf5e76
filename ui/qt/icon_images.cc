#include "ui/qt/icon_images.h"

#include <cstring>
#include <optional>

namespace lullbrook {
namespace {

// An icon file: a 6-byte header (0, type 1 for icons, the count), one
// 16-byte entry for each image (its size in bytes at 8, where it starts at
// 12), then the images, each a bitmap's 40-byte header and its pixels, bottom
// row first, followed by a mask that alpha makes redundant.
constexpr size_t kHeaderBytes = 6;
constexpr size_t kEntryBytes = 16;
constexpr size_t kBitmapHeaderBytes = 40;
constexpr uint16_t kIconType = 1;
constexpr uint16_t kBitsPerPixel = 32;
constexpr uint32_t kUncompressed = 0;
// Larger than any icon is drawn; a bound on what a malformed file can ask.
constexpr int32_t kLargestSide = 1024;

uint16_t Read16(std::span<const uint8_t> bytes, size_t at) {
  return static_cast<uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

uint32_t Read32(std::span<const uint8_t> bytes, size_t at) {
  return static_cast<uint32_t>(Read16(bytes, at)) | static_cast<uint32_t>(Read16(bytes, at + 2))
                                                        << 16;
}

// The image of one bitmap, when it is a 32-bit one that fits in `bitmap`.
std::optional<QImage> BitmapImage(std::span<const uint8_t> bitmap) {
  if (bitmap.size() < kBitmapHeaderBytes || Read32(bitmap, 0) < kBitmapHeaderBytes) {
    return std::nullopt;
  }
  // The height counts the mask's rows as well as the pixels'.
  const auto width = static_cast<int32_t>(Read32(bitmap, 4));
  const auto height = static_cast<int32_t>(Read32(bitmap, 8)) / 2;
  if (width <= 0 || height <= 0 || width > kLargestSide || height > kLargestSide ||
      Read16(bitmap, 14) != kBitsPerPixel || Read32(bitmap, 16) != kUncompressed) {
    return std::nullopt;
  }
  const size_t row_bytes = static_cast<size_t>(width) * 4;
  const size_t pixels_at = Read32(bitmap, 0);
  if (pixels_at > bitmap.size() ||
      (bitmap.size() - pixels_at) / row_bytes < static_cast<size_t>(height)) {
    return std::nullopt;
  }
  // Blue, green, red, alpha in memory: Qt's ARGB32 on a little-endian machine.
  QImage image(width, height, QImage::Format_ARGB32);
  if (image.isNull()) return std::nullopt;
  uint8_t any_alpha = 0;
  for (int32_t y = 0; y < height; ++y) {
    const std::span<const uint8_t> row =
        bitmap.subspan(pixels_at + static_cast<size_t>(height - 1 - y) * row_bytes, row_bytes);
    std::memcpy(image.scanLine(y), row.data(), row_bytes);
    for (size_t alpha = 3; alpha < row_bytes; alpha += 4) any_alpha |= row[alpha];
  }
  // A bitmap whose alpha is 0 throughout leaves its shape to the mask.
  if (any_alpha == 0) return std::nullopt;
  return image;
}

}  // namespace

std::vector<QImage> ReadIconImages(std::span<const uint8_t> icon_file) {
  if (icon_file.size() < kHeaderBytes || Read16(icon_file, 0) != 0 ||
      Read16(icon_file, 2) != kIconType) {
    return {};
  }
  const size_t count = Read16(icon_file, 4);
  if (count == 0 || (icon_file.size() - kHeaderBytes) / kEntryBytes < count) return {};
  std::vector<QImage> images;
  for (size_t i = 0; i < count; ++i) {
    const size_t entry = kHeaderBytes + i * kEntryBytes;
    const size_t bytes = Read32(icon_file, entry + 8);
    const size_t at = Read32(icon_file, entry + 12);
    if (at > icon_file.size() || bytes > icon_file.size() - at) return {};
    std::optional<QImage> image = BitmapImage(icon_file.subspan(at, bytes));
    if (!image) return {};
    images.push_back(*std::move(image));
  }
  return images;
}

}  // namespace lullbrook
