#pragma once

// Finding a stored picture in a widget as the screen shows it.

#include <QBuffer>
#include <QImage>
#include <QImageReader>
#include <QPoint>
#include <optional>

#include "assets/picture_files.h"

namespace lullbrook {

// The first image of an icon file, as 32-bit ARGB.
inline QImage DecodeIcon(const QByteArray& bytes) {
  QBuffer buffer;
  buffer.setData(bytes);
  buffer.open(QIODevice::ReadOnly);
  return QImageReader(&buffer, "ico").read().convertToFormat(QImage::Format_ARGB32);
}

// Where the picture's fully opaque pixels all appear unchanged in the shown
// image, searching every place the picture fits. Nothing when there is no
// such place: the picture is not shown, or shown scaled.
inline std::optional<QPoint> FindPicture(const QImage& shown, const QImage& picture) {
  const QImage screen = shown.convertToFormat(QImage::Format_ARGB32);
  for (int top = 0; top + picture.height() <= screen.height(); ++top) {
    for (int left = 0; left + picture.width() <= screen.width(); ++left) {
      bool all_match = true;
      for (int y = 0; y < picture.height() && all_match; ++y) {
        for (int x = 0; x < picture.width() && all_match; ++x) {
          const QRgb pixel = picture.pixel(x, y);
          all_match = qAlpha(pixel) != 255 || screen.pixel(left + x, top + y) == pixel;
        }
      }
      if (all_match) return QPoint(left, top);
    }
  }
  return std::nullopt;
}

}  // namespace lullbrook
