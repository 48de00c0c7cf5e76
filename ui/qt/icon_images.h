#pragma once

#include <QImage>
#include <cstdint>
#include <span>
#include <vector>

namespace lullbrook {

// The images of an icon file (.ico) whose images are all 32-bit bitmaps with
// alpha, read here rather than by Qt's icon plugin: finding and loading the
// plugin took most of the time the start spent on the buttons' pictures,
// before the first frame. Nothing when the file holds any other kind of
// image (fewer colours, PNG) or is malformed; Qt's reader reads those.
std::vector<QImage> ReadIconImages(std::span<const uint8_t> icon_file);

}  // namespace lullbrook
