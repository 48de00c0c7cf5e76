#pragma once

#include <QApplication>
#include <QMessageBox>
#include <QTimer>
#include <functional>
#include <utility>

namespace lullbrook::test_support {

// Watches for a message box popping up while a handler runs (the box runs
// its own event loop, so the test cannot answer it from outside) and hands
// each one to `answer`, which must close it as a user would.
class MessageBoxWatcher {
 public:
  explicit MessageBoxWatcher(std::function<void(QMessageBox&)> answer)
      : answer_(std::move(answer)) {
    QObject::connect(&watch_, &QTimer::timeout, [this] {
      auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
      if (box != nullptr && box->isVisible()) answer_(*box);
    });
    watch_.start(5);
  }

 private:
  std::function<void(QMessageBox&)> answer_;
  QTimer watch_;
};

}  // namespace lullbrook::test_support
