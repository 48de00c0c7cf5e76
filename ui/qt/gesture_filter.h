#pragma once

#include <QObject>
#include <functional>

class QWidget;

namespace lullbrook {

// Catches the two gestures Qt does not turn into signals: a request to close a
// window, which it swallows so the window stays open, and a left click on a
// picture view.
class GestureFilter : public QObject {
 public:
  using Callback = std::function<void(QObject*)>;
  GestureFilter(Callback on_close_request, Callback on_left_click);

  void WatchCloseRequests(QWidget* window);
  void WatchLeftClicks(QWidget* view);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  Callback on_close_request_;
  Callback on_left_click_;
};

}  // namespace lullbrook
