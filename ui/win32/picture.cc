#include "ui/win32/picture.h"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>
#include <vector>

namespace lullbrook {
namespace {

// Where one image of an icon file lies, as the file's directory says.
struct IconEntry {
  int32_t width;
  uint32_t size;
  uint32_t offset;
};

uint32_t ReadLittleEndian(std::span<const uint8_t> bytes, size_t at, size_t count) {
  uint32_t value = 0;
  for (size_t i = 0; i < count; ++i) value |= static_cast<uint32_t>(bytes[at + i]) << (8 * i);
  return value;
}

// The images of an icon file whose bytes all lie inside it; none when the
// bytes are no icon file.
std::vector<IconEntry> EntriesOf(std::span<const uint8_t> file) {
  constexpr size_t kHeader = 6;
  constexpr size_t kEntry = 16;
  if (file.size() < kHeader || ReadLittleEndian(file, 0, 2) != 0 ||
      ReadLittleEndian(file, 2, 2) != 1)
    return {};
  const size_t count = ReadLittleEndian(file, 4, 2);
  std::vector<IconEntry> entries;
  for (size_t i = 0; i < count && kHeader + (i + 1) * kEntry <= file.size(); ++i) {
    const size_t at = kHeader + i * kEntry;
    const IconEntry entry{file[at] == 0 ? 256 : file[at], ReadLittleEndian(file, at + 8, 4),
                          ReadLittleEndian(file, at + 12, 4)};
    if (entry.size > 0 && entry.offset < file.size() && entry.size <= file.size() - entry.offset)
      entries.push_back(entry);
  }
  return entries;
}

bool IsPng(std::span<const uint8_t> file) {
  constexpr std::array<uint8_t, 8> kPngStart = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
  return file.size() > kPngStart.size() &&
         std::equal(kPngStart.begin(), kPngStart.end(), file.begin());
}

// An image's bytes, as a resource holds them: a bitmap or a PNG stream.
HICON FromImageBytes(std::span<const uint8_t> bytes) {
  constexpr DWORD kIconFormat = 0x00030000;
  return CreateIconFromResourceEx(const_cast<PBYTE>(bytes.data()), static_cast<DWORD>(bytes.size()),
                                  TRUE, kIconFormat, 0, 0, LR_DEFAULTCOLOR);
}

HICON FromEntry(std::span<const uint8_t> file, const IconEntry& entry) {
  return FromImageBytes(file.subspan(entry.offset, entry.size));
}

}  // namespace

HICON DecodeIconFile(std::span<const uint8_t> icon_file) {
  const std::vector<IconEntry> entries = EntriesOf(icon_file);
  return entries.empty() ? nullptr : FromEntry(icon_file, entries.front());
}

HICON DecodeImageFile(std::span<const uint8_t> image_file) {
  return IsPng(image_file) ? FromImageBytes(image_file) : DecodeIconFile(image_file);
}

HICON DecodeIconNearest(std::initializer_list<std::span<const uint8_t>> icon_files, int32_t width) {
  // Larger images come first, nearest first; then smaller ones, nearest first.
  auto rank = [width](const IconEntry& entry) {
    return entry.width >= width ? entry.width - width : 100000 + width - entry.width;
  };
  std::optional<std::pair<std::span<const uint8_t>, IconEntry>> best;
  for (const std::span<const uint8_t> file : icon_files) {
    for (const IconEntry& entry : EntriesOf(file)) {
      if (!best || rank(entry) < rank(best->second)) best.emplace(file, entry);
    }
  }
  return best ? FromEntry(best->first, best->second) : nullptr;
}

PictureSize SizeOf(HICON icon) {
  ICONINFO info{};
  if (icon == nullptr || !GetIconInfo(icon, &info)) return {0, 0};
  BITMAP bitmap{};
  const bool colour = info.hbmColor != nullptr;
  GetObjectW(colour ? info.hbmColor : info.hbmMask, sizeof(bitmap), &bitmap);
  if (info.hbmColor != nullptr) DeleteObject(info.hbmColor);
  if (info.hbmMask != nullptr) DeleteObject(info.hbmMask);
  // A monochrome icon's mask holds the AND and the XOR halves one above the other.
  return {bitmap.bmWidth, colour ? bitmap.bmHeight : bitmap.bmHeight / 2};
}

Picture::~Picture() {
  if (icon_ != nullptr) DestroyIcon(icon_);
  if (double_size_ != nullptr) DestroyIcon(double_size_);
}

void Picture::SetDoubleSize(HICON icon) {
  if (double_size_ != nullptr) DestroyIcon(double_size_);
  double_size_ = icon;
}

HICON Picture::ForDpi(uint32_t dpi) const {
  constexpr uint32_t kPlainDpi = 96;
  return dpi > kPlainDpi && double_size_ != nullptr ? double_size_ : icon_;
}

}  // namespace lullbrook
