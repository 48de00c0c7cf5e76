#include "ui/qt/gesture_filter.h"

#include <QEvent>
#include <QMouseEvent>
#include <QWidget>

namespace lullbrook {

GestureFilter::GestureFilter(Callback on_close_request, Callback on_left_click)
    : on_close_request_(std::move(on_close_request)), on_left_click_(std::move(on_left_click)) {}

void GestureFilter::WatchCloseRequests(QWidget* window) { window->installEventFilter(this); }

void GestureFilter::WatchLeftClicks(QWidget* view) { view->installEventFilter(this); }

bool GestureFilter::eventFilter(QObject* watched, QEvent* event) {
  auto* widget = qobject_cast<QWidget*>(watched);
  if (widget == nullptr) return false;
  // Windows are watched for closing only, picture views for clicks only, so a
  // click on a window's background is never taken for a picture click.
  if (widget->isWindow()) {
    if (event->type() != QEvent::Close) return false;
    event->ignore();
    on_close_request_(watched);
    return true;
  }
  if (event->type() == QEvent::MouseButtonPress &&
      static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
    on_left_click_(watched);
    return true;
  }
  return false;
}

}  // namespace lullbrook
