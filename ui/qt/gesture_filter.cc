/*
 * Each watched window's close event is ignored and eaten, then handed to the callback with that
 * window; every other event passes through.
 */
#include "ui/qt/gesture_filter.h"

#include <QEvent>
#include <QWidget>

namespace lullbrook {

GestureFilter::GestureFilter(Callback on_close_request)
    : on_close_request_(std::move(on_close_request)) {}

void GestureFilter::WatchCloseRequests(QWidget* window) { window->installEventFilter(this); }

bool GestureFilter::eventFilter(QObject* watched, QEvent* event) {
  if (event->type() != QEvent::Close) return false;
  event->ignore();
  on_close_request_(watched);
  return true;
}

}  // namespace lullbrook
