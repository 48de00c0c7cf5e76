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

QByteArray ResourceBytes(PictureName name, const char* suffix) {
  QFile file(QStringLiteral(":/lullbrook/pictures/%1%2.ico")
                 .arg(QLatin1String(StemOf(name)), QLatin1String(suffix)));
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll();
}

}  // namespace

QByteArray PictureFileBytes(PictureName name) { return ResourceBytes(name, ""); }

QByteArray DoubleSizePictureFileBytes(PictureName name) { return ResourceBytes(name, "@2x"); }

}  // namespace lullbrook
