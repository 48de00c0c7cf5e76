#include "ui/qt/frame_centring.h"

#include <QEvent>
#include <QMargins>
#include <QObject>
#include <QScreen>
#include <QTimer>
#include <QWidget>
#include <QWindow>
#include <algorithm>
#include <climits>

namespace lullbrook {
namespace {

// The frame the window manager has put around the window so far; none before
// it has framed the window, or on a platform without frames.
QMargins FrameOf(const QWidget* window) {
  const QWindow* handle = window->windowHandle();
  return handle == nullptr ? QMargins() : handle->frameMargins();
}

// Where the window system has the window now, its inner area and its outer
// frame: the widget's own geometry runs ahead of it while a move is on its way.
QRect InnerArea(const QWidget* window) {
  const QWindow* handle = window->windowHandle();
  return handle == nullptr ? window->geometry() : handle->geometry();
}

QPoint FrameCorner(const QWidget* window) {
  const QMargins frame = FrameOf(window);
  return InnerArea(window).topLeft() - QPoint(frame.left(), frame.top());
}

// Where the window's outer frame belongs on its screen, by the frame the
// window manager has put around it so far.
QPoint CentredCorner(const QWidget* window) {
  const QScreen* screen = window->screen();
  if (screen == nullptr) return FrameCorner(window);
  return CentredFramePosition(screen->geometry(), window->size().grownBy(FrameOf(window)));
}

// Moves the inner area by how far the frame is from the centre, so that a
// second try comes closer whether the window manager reads a position
// request as the frame's corner or as the inner area's.
void Centre(QWidget* window) {
  const QPoint off = CentredCorner(window) - FrameCorner(window);
  if (!off.isNull()) window->setGeometry(QRect(InnerArea(window).topLeft() + off, window->size()));
}

// Watches the window until the window manager has framed it and the frame
// sits at the centre: on X11 the frame comes only after the window is shown
// (until then the inner area was centred, and stays where the user puts it),
// and a window manager may first place a window where it likes (over its
// owner, for one that belongs with another). Each move is asked for once
// from where the window is, and a few at most, so that a window manager that
// will not have the window there is not fought forever; once centred, later
// moves are the user's own and are left alone. The window is looked at on
// each of its moves and exposures, and every tenth of a second besides for
// the first seconds: the frame's extents may come after its last move, with
// no event of the window's own.
class FrameWatcher : public QObject {
 public:
  explicit FrameWatcher(QWidget* window) : QObject(window), window_(window) {
    window->windowHandle()->installEventFilter(this);
    QObject::connect(&again_, &QTimer::timeout, this, [this] { Look(); });
    again_.start(kAgainMs);
    QTimer::singleShot(kWatchMs, this, [this] { deleteLater(); });
  }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    const QEvent::Type type = event->type();
    if (type == QEvent::Expose || type == QEvent::Move || type == QEvent::Resize) Look();
    return false;
  }

 private:
  static constexpr int kMostTries = 4;
  static constexpr int kAgainMs = 100;
  static constexpr int kWatchMs = 5000;

  void Look() {
    if (FrameOf(window_).isNull()) return;
    const QPoint corner = FrameCorner(window_);
    if (corner == CentredCorner(window_) || tries_ == kMostTries) {
      again_.stop();
      deleteLater();
    } else if (corner != asked_from_) {
      asked_from_ = corner;
      ++tries_;
      Centre(window_);
    }
  }

  QWidget* window_;
  QTimer again_;
  QPoint asked_from_{INT_MIN, INT_MIN};
  int tries_ = 0;
};

}  // namespace

QPoint CentredFramePosition(const QRect& screen, const QSize& outer) {
  const int x = std::max(0, (screen.width() - outer.width()) / 2);
  const int y = std::max(0, (screen.height() - outer.height()) / 2);
  return screen.topLeft() + QPoint(x, y);
}

void CentreFrameOnScreen(QWidget* window) {
  window->winId();  // the native window, watched from its first showing
  Centre(window);
  // Owned by the window.
  if (FrameOf(window).isNull()) new FrameWatcher(window);
}

}  // namespace lullbrook
