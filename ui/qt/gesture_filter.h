#pragma once

#include <QObject>
#include <functional>

class QWidget;

namespace lullbrook {

// Catches a gesture Qt does not turn into a signal: a request to close a
// window, which it swallows so the window stays open.
class GestureFilter : public QObject {
 public:
  using Callback = std::function<void(QObject*)>;
  explicit GestureFilter(Callback on_close_request);

  void WatchCloseRequests(QWidget* window);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  Callback on_close_request_;
};

}  // namespace lullbrook
