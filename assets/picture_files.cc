#include "assets/picture_files.h"

#include <QFile>

namespace lullbrook {
namespace {

const char* ResourcePathOf(PictureName name) {
  switch (name) {
    case PictureName::kAboutImage:
      return ":/lullbrook/pictures/about.ico";
    case PictureName::kPlayingImage:
      return ":/lullbrook/pictures/playing.ico";
    case PictureName::kStopImage:
      return ":/lullbrook/pictures/stop.ico";
    case PictureName::kPlayImage:
      return ":/lullbrook/pictures/play.ico";
    case PictureName::kApplicationIcon:
      return ":/lullbrook/pictures/lullbrook.ico";
  }
  return "";
}

}  // namespace

QByteArray PictureFileBytes(PictureName name) {
  QFile file(QString::fromLatin1(ResourcePathOf(name)));
  if (!file.open(QIODevice::ReadOnly)) return {};
  return file.readAll();
}

}  // namespace lullbrook
