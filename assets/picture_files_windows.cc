#include <windows.h>

#include "assets/picture_files.h"

namespace lullbrook {
namespace {

// The names pictures.rc gives the files, the double-size ones second.
const wchar_t* ResourceName(PictureName name, bool double_size) {
  switch (name) {
    case PictureName::kAboutImage:
      return double_size ? L"ABOUT_2X" : L"ABOUT";
    case PictureName::kPlayingImage:
      return double_size ? L"PLAYING_2X" : L"PLAYING";
    case PictureName::kStopImage:
      return double_size ? L"STOP_2X" : L"STOP";
    case PictureName::kPlayImage:
      return double_size ? L"PLAY_2X" : L"PLAY";
    case PictureName::kApplicationIcon:
      return double_size ? L"LULLBROOK_2X" : L"LULLBROOK";
  }
  return L"";
}

// The bytes of a raw resource of the executable, mapped with it for the
// program's life.
std::span<const uint8_t> ResourceBytes(const wchar_t* name) {
  const HRSRC found = FindResourceW(nullptr, name, MAKEINTRESOURCEW(10));  // RT_RCDATA
  if (found == nullptr) return {};
  const HGLOBAL loaded = LoadResource(nullptr, found);
  if (loaded == nullptr) return {};
  return {static_cast<const uint8_t*>(LockResource(loaded)), SizeofResource(nullptr, found)};
}

}  // namespace

std::span<const uint8_t> PictureFileBytes(PictureName name) {
  return ResourceBytes(ResourceName(name, false));
}

std::span<const uint8_t> DoubleSizePictureFileBytes(PictureName name) {
  return ResourceBytes(ResourceName(name, true));
}

}  // namespace lullbrook
