/*
 * Prepares the drawings a picture button shows. A picture keeps an ordinary pixmap and an optional
 * double-size one. The button shows them as they are when black ink reads on its face, and laid on
 * a light plate when it does not. It weighs this again on every palette or style change.
 */
#include "ui/qt/picture.h"

#include <QAccessible>
#include <QPainter>
#include <cmath>

namespace lullbrook {
namespace {

constexpr double kLeastTextContrast = 4.5;
// The face of a light desktop, so a plated picture looks as it does there.
constexpr QRgb kPlateColour = qRgb(0xf0, 0xf0, 0xf0);
// The corners follow the rounded square the pictures begin with.
constexpr qreal kPlateRadius = 4.5;

// Paints the pixmap over a rounded plate that fills its whole area. A null pixmap comes back as it
// is, so a picture without a double-size drawing stays without one.
QPixmap LaidOnPlate(const QPixmap& pixmap, QColor plate) {
  if (pixmap.isNull()) return pixmap;
  QPixmap plated(pixmap.size());
  plated.setDevicePixelRatio(pixmap.devicePixelRatio());
  plated.fill(Qt::transparent);
  QPainter painter(&plated);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(Qt::NoPen);
  painter.setBrush(plate);
  painter.drawRoundedRect(QRectF(QPointF(0, 0), pixmap.deviceIndependentSize()), kPlateRadius,
                          kPlateRadius);
  painter.drawPixmap(0, 0, pixmap);
  return plated;
}

// Turns one sRGB channel in 0..1 into linear light: a straight division below the threshold, the
// power curve above it; 0.5 gives about 0.214.
double LinearChannel(double value) {
  return value <= 0.03928 ? value / 12.92 : std::pow((value + 0.055) / 1.055, 2.4);
}

}  // namespace

void Picture::SetDoubleSize(QPixmap double_size) {
  double_size.setDevicePixelRatio(2);
  double_size_ = std::move(double_size);
}

QPixmap Picture::PixmapFor(qreal device_pixel_ratio) const {
  // A ratio of 1 or below, or no double drawing, falls back to the ordinary one; a ratio of 1.5
  // gets the double drawing.
  return device_pixel_ratio > 1 && !double_size_.isNull() ? double_size_ : ordinary_;
}

QIcon Picture::Icon() const {
  QIcon icon(ordinary_);
  if (!double_size_.isNull()) icon.addPixmap(double_size_);
  return icon;
}

Picture Picture::OnPlate(QColor plate) const {
  Picture plated(LaidOnPlate(ordinary_, plate));
  plated.double_size_ = LaidOnPlate(double_size_, plate);
  return plated;
}

double RelativeLuminance(QColor colour) {
  return 0.2126 * LinearChannel(colour.redF()) + 0.7152 * LinearChannel(colour.greenF()) +
         0.0722 * LinearChannel(colour.blueF());
}

double ContrastRatio(QColor first, QColor second) {
  const double a = RelativeLuminance(first), b = RelativeLuminance(second);
  // The 0.05 keeps the ratio finite for black: white (1.0) against black (0) gives 1.05 / 0.05 =
  // 21.
  return (std::max(a, b) + 0.05) / (std::min(a, b) + 0.05);
}

void ImageButton::SetHeardChecked(bool checked) {
  if (checked == heard_checked_) return;
  heard_checked_ = checked;
  // Only the checked flag is marked as changed, so screen readers read that state again; an
  // unchanged value returned early and raised no event.
  QAccessible::State changed;
  changed.checked = true;
  QAccessibleStateChangeEvent told(this, changed);
  QAccessible::updateAccessibility(&told);
}

void ImageButton::ShowPicture(const Picture& picture) {
  picture_ = picture;
  Refresh();
}

void ImageButton::changeEvent(QEvent* event) {
  QPushButton::changeEvent(event);
  if (event->type() == QEvent::PaletteChange || event->type() == QEvent::StyleChange) Refresh();
}

void ImageButton::Refresh() {
  if (!picture_) return;
  const QColor face = palette().color(QPalette::Button);
  // Black has luminance 0, so the ratio is (L + 0.05) / 0.05, which reaches 4.5 only when the
  // face's luminance L is at least 0.175; any darker face gets the plate.
  const bool ink_reads = ContrastRatio(Qt::black, face) >= kLeastTextContrast;
  setIcon(ink_reads ? picture_->Icon() : picture_->OnPlate(QColor(kPlateColour)).Icon());
  setIconSize(picture_->Size());
}

}  // namespace lullbrook
