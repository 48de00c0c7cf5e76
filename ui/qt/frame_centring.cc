#include "ui/qt/frame_centring.h"

#include <QEvent>
#include <QMargins>
#include <QObject>
#include <QScreen>
#include <QWidget>
#include <QWindow>
#include <algorithm>

namespace lullbrook {
namespace {

// The frame the window manager has put around the window so far; none before
// it has framed the window, or on a platform without frames.
QMargins FrameOf(const QWidget* window) {
  const QWindow* handle = window->windowHandle();
  return handle == nullptr ? QMargins() : handle->frameMargins();
}

// Moves the frame to the centre; answers the frame's outer size it centred.
// The inner area is placed, so that the result does not hang on how the
// window manager reads a position request.
QSize Centre(QWidget* window) {
  const QMargins frame = FrameOf(window);
  const QSize outer = window->size().grownBy(frame);
  if (const QScreen* screen = window->screen()) {
    const QPoint corner = CentredFramePosition(screen->geometry(), outer);
    window->setGeometry(QRect(corner + QPoint(frame.left(), frame.top()), window->size()));
  }
  return outer;
}

// Watches the window until the window manager's frame has been centred. On
// X11 the frame comes after the window is shown, and the inner area keeps its
// place, so the window is only exposed, not moved.
class FrameWatcher : public QObject {
 public:
  FrameWatcher(QWidget* window, QSize centred)
      : QObject(window), window_(window), centred_(centred) {
    window->windowHandle()->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    const QEvent::Type type = event->type();
    if (type != QEvent::Expose && type != QEvent::Move && type != QEvent::Resize) return false;
    if (window_->size().grownBy(FrameOf(window_)) == centred_) return false;
    centred_ = Centre(window_);
    if (!FrameOf(window_).isNull()) deleteLater();
    return false;
  }

 private:
  QWidget* window_;
  QSize centred_;
};

}  // namespace

QPoint CentredFramePosition(const QRect& screen, const QSize& outer) {
  const int x = std::max(0, (screen.width() - outer.width()) / 2);
  const int y = std::max(0, (screen.height() - outer.height()) / 2);
  return screen.topLeft() + QPoint(x, y);
}

void CentreFrameOnScreen(QWidget* window) {
  window->winId();  // the native window, watched from its first showing
  const QSize centred = Centre(window);
  // Owned by the window.
  if (FrameOf(window).isNull()) new FrameWatcher(window, centred);
}

}  // namespace lullbrook
