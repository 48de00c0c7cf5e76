#include "assets/picture_files.h"

#include <QByteArray>
#include <QFile>
#include <map>
#include <string>

namespace lullbrook {
namespace {

const char* StemOf(PictureName name) {
  switch (name) {
    case PictureName::kAboutImage:
      return "about";
    case PictureName::kPlayingImage:
      return "playing";
    case PictureName::kStopImage:
      return "stop";
    case PictureName::kPlayImage:
      return "play";
    case PictureName::kApplicationIcon:
      return "lullbrook";
  }
  return "";
}

// Each file is read from the resources once and kept for the program's life.
std::span<const uint8_t> ResourceBytes(PictureName name, const char* ending) {
  static std::map<std::string, QByteArray> kept;
  const std::string path = std::string(":/lullbrook/pictures/") + StemOf(name) + ending;
  auto found = kept.find(path);
  if (found == kept.end()) {
    QFile file(QString::fromStdString(path));
    found =
        kept.emplace(path, file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray()).first;
  }
  return {reinterpret_cast<const uint8_t*>(found->second.constData()),
          static_cast<size_t>(found->second.size())};
}

}  // namespace

std::span<const uint8_t> PictureFileBytes(PictureName name) { return ResourceBytes(name, ".ico"); }

std::span<const uint8_t> DoubleSizePictureFileBytes(PictureName name) {
  // Too wide for an icon file, the large about picture is stored as a PNG.
  return ResourceBytes(name, name == PictureName::kAboutImage ? "@2x.png" : "@2x.ico");
}

}  // namespace lullbrook
