#pragma once

#include <QColor>
#include <QEvent>
#include <QIcon>
#include <QPixmap>
#include <QPushButton>
#include <QSize>
#include <optional>

#include "ui/qt/widgets.h"

namespace lullbrook {

// A picture decoded from an icon file, with an optional drawing of it at twice
// the size for screens whose device-pixel ratio is above 1.
class Picture {
 public:
  explicit Picture(QPixmap ordinary) : ordinary_(std::move(ordinary)) {}

  // The drawing at twice the size; it is shown at the ordinary size, in
  // twice as many device pixels.
  void SetDoubleSize(QPixmap double_size);
  // In device-independent pixels: the ordinary drawing's size.
  QSize Size() const { return ordinary_.size(); }
  // The drawing that suits a screen of this device-pixel ratio.
  QPixmap PixmapFor(qreal device_pixel_ratio) const;
  // Both drawings, for a widget style to pick the one its screen needs.
  QIcon Icon() const;
  // The same picture laid on a rounded plate of the given colour.
  Picture OnPlate(QColor plate) const;

 private:
  QPixmap ordinary_;
  QPixmap double_size_;
};

// The relative luminance of a colour and the contrast ratio of two colours,
// as accessibility guidelines define them: 1 for equal colours, 21 for black
// on white; text wants at least 4.5.
double RelativeLuminance(QColor colour);
double ContrastRatio(QColor first, QColor second);

// A push button (Return and Enter press it too) whose face shows a picture
// centred. The pictures draw black ink on transparency; on a face too dark for
// that ink to read at 4.5:1 (a dark desktop theme), the button lays a light
// plate under the picture. It can stand for something switched on (PLAY while
// its row plays): screen readers then hear it as a checked button, set by the
// program alone, while its face shows only its picture.
class ImageButton : public PushButton {
 public:
  using PushButton::PushButton;

  void ShowPicture(const Picture& picture);
  // Tells screen readers of the change.
  void SetHeardChecked(bool checked);
  bool HeardChecked() const { return heard_checked_; }

 protected:
  void changeEvent(QEvent* event) override;

 private:
  void Refresh();

  std::optional<Picture> picture_;
  bool heard_checked_ = false;
};

}  // namespace lullbrook
