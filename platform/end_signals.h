#pragma once

#include <QSocketNotifier>
#include <functional>
#include <memory>

namespace lullbrook {

// Turns the signals by which a session or a terminal ends a program (SIGTERM
// at logout, SIGHUP when its terminal goes, SIGINT for Ctrl+C) into a call on
// the program's own thread, made from its event loop, so that the program can
// end the way it does on a close request. A signal the program was started
// with ignored (nohup, a background job) stays ignored. One at a time; needs a
// QCoreApplication.
class EndSignals {
 public:
  explicit EndSignals(std::function<void()> on_signal);
  // Gives the signals back their dispositions from before.
  ~EndSignals();
  EndSignals(const EndSignals&) = delete;
  EndSignals& operator=(const EndSignals&) = delete;

 private:
  void TakeSignals();

  std::function<void()> on_signal_;
  int pipe_[2] = {-1, -1};  // the handler writes a byte, the event loop reads it
  std::unique_ptr<QSocketNotifier> notifier_;
};

}  // namespace lullbrook
