#include "ui/qt/title_bar.h"

#include <wayland-client.h>

#include <QGuiApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QWindow>
#include <cstring>

namespace lullbrook {
namespace {

constexpr int kButtonSize = 18;
constexpr int kButtonGap = 5;
constexpr int kRightMargin = 8;

void NoteGlobal(void* data, wl_registry*, uint32_t, const char* interface, uint32_t) {
  if (std::strcmp(interface, "zxdg_decoration_manager_v1") == 0) *static_cast<bool*>(data) = true;
}

void ForgetGlobal(void*, wl_registry*, uint32_t) {}

// Whether the compositor would draw title bars for its programs: it offers
// xdg-decoration, which Qt asks for them whenever it is there. Asked on a
// connection of our own, as Qt 6.4 shows none of its own.
bool CompositorDrawsTitleBars() {
  wl_display* display = wl_display_connect(nullptr);
  if (display == nullptr) return true;  // Qt has no compositor either, and nothing is drawn
  static constexpr wl_registry_listener kListener = {NoteGlobal, ForgetGlobal};
  bool offered = false;
  wl_registry* registry = wl_display_get_registry(display);
  wl_registry_add_listener(registry, &kListener, &offered);
  wl_display_roundtrip(display);
  wl_registry_destroy(registry);
  wl_display_disconnect(display);
  return offered;
}

bool AskDrawsOwnTitleBars() {
  if (!QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) return false;
  if (qEnvironmentVariableIntValue("QT_WAYLAND_DISABLE_WINDOWDECORATION") != 0) return false;
  return !CompositorDrawsTitleBars();
}

}  // namespace

bool DrawsOwnTitleBars() {
  static const bool draws = AskDrawsOwnTitleBars();
  return draws;
}

QColor TitleBarColour(const QPalette& palette) {
  return palette.color(QPalette::Window).darker(112);
}

TitleButton::TitleButton(Sign sign, QWidget* parent) : QAbstractButton(parent), sign_(sign) {
  setFocusPolicy(Qt::NoFocus);
  setAttribute(Qt::WA_Hover);  // repainted as the pointer comes and goes
  setAccessibleName(sign == Sign::kClose ? QStringLiteral("Close") : QStringLiteral("Minimise"));
  resize(sizeHint());
}

QSize TitleButton::sizeHint() const { return {kButtonSize, kButtonSize}; }

void TitleButton::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setRenderHint(QPainter::Antialiasing);
  if (underMouse() || isDown()) {
    QColor plate = palette().color(QPalette::WindowText);
    plate.setAlpha(isDown() ? 70 : 35);
    painter.setPen(Qt::NoPen);
    painter.setBrush(plate);
    painter.drawRoundedRect(rect(), 3, 3);
  }
  painter.setPen(QPen(palette().color(QPalette::WindowText), 2));
  const QRectF sign = QRectF(rect()).adjusted(5, 5, -5, -5);
  if (sign_ == Sign::kClose) {
    painter.drawLine(sign.topLeft(), sign.bottomRight());
    painter.drawLine(sign.bottomLeft(), sign.topRight());
  } else {
    painter.drawLine(sign.bottomLeft(), sign.bottomRight());
  }
}

TitleBar::TitleBar(QWidget* window, bool minimise_button)
    : QWidget(window), close_(new TitleButton(TitleButton::Sign::kClose, this)) {
  window->setWindowFlags(window->windowType() | Qt::FramelessWindowHint);
  window->setContentsMargins(kBorder, kHeight, kBorder, kBorder);
  QObject::connect(close_, &QAbstractButton::clicked, window, &QWidget::close);
  if (minimise_button) {
    minimise_ = new TitleButton(TitleButton::Sign::kMinimise, this);
    QObject::connect(minimise_, &QAbstractButton::clicked, window, &QWidget::showMinimized);
  }
  window->installEventFilter(this);
  setGeometry(window->rect());
  lower();
}

bool TitleBar::eventFilter(QObject* watched, QEvent* event) {
  switch (event->type()) {
    case QEvent::Resize:
      setGeometry(window()->rect());
      break;
    case QEvent::WindowTitleChange:
    case QEvent::ActivationChange:
      update();
      break;
    default:
      break;
  }
  return QWidget::eventFilter(watched, event);
}

void TitleBar::resizeEvent(QResizeEvent*) {
  const int top = (kHeight - kButtonSize) / 2;
  const int left = width() - kRightMargin - kButtonSize;
  close_->move(left, top);
  if (minimise_ != nullptr) minimise_->move(left - kButtonGap - kButtonSize, top);
}

// The bar and the border; the window paints what lies inside.
void TitleBar::paintEvent(QPaintEvent*) {
  QPainter painter(this);
  painter.setClipRegion(QRegion(rect()) - rect().marginsRemoved(window()->contentsMargins()));
  painter.fillRect(rect(), TitleBarColour(palette()));
  const bool active = window()->isActiveWindow();
  painter.setPen(
      palette().color(active ? QPalette::Active : QPalette::Disabled, QPalette::WindowText));
  // Centred on the bar, within the room the buttons leave on both sides.
  const int buttons = (minimise_ != nullptr ? minimise_ : close_)->x();
  const int side = width() - buttons + kButtonGap;
  const QRect room(side, 0, width() - 2 * side, kHeight);
  painter.drawText(room, Qt::AlignCenter,
                   fontMetrics().elidedText(window()->windowTitle(), Qt::ElideRight, room.width()));
}

// A press on the bar starts a move; below it, on the window's own
// background where nothing lies over this widget, it does nothing.
void TitleBar::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton || event->position().y() >= kHeight ||
      window()->windowHandle() == nullptr) {
    QWidget::mousePressEvent(event);
    return;
  }
  window()->windowHandle()->startSystemMove();
}

}  // namespace lullbrook
