#include "assets/picture_files.h"

#include <QFile>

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

QByteArray ResourceBytes(PictureName name, const char* ending) {
  QFile file(QStringLiteral(":/lullbrook/pictures/%1%2")
                 .arg(QLatin1String(StemOf(name)), QLatin1String(ending)));
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll();
}

}  // namespace

QByteArray PictureFileBytes(PictureName name) { return ResourceBytes(name, ".ico"); }

QByteArray DoubleSizePictureFileBytes(PictureName name) {
  // Too wide for an icon file, the large about picture is stored as a PNG.
  return ResourceBytes(name, name == PictureName::kAboutImage ? "@2x.png" : "@2x.ico");
}

}  // namespace lullbrook
