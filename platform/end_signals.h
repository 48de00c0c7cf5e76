#pragma once

#include <functional>
#include <memory>

namespace lullbrook {

// Turns the signals by which a session or a terminal ends a program (SIGTERM
// at logout, SIGHUP when its terminal goes, SIGINT for Ctrl+C, SIGQUIT for
// Ctrl+\, whose core dump is left to a debugger to ask for) into a call on
// the program's own thread, made from its event loop, so that the program can
// end the way it does on a close request. A signal the program was started
// with ignored (nohup, a background job) stays ignored. One at a time; needs the
// toolkit's event loop (a QCoreApplication on Linux).
//
// Should the program not have ended within kEndBoundSeconds of the first such
// signal (its thread held where the event loop cannot come round, as in a
// sound library waiting for a thread that could not be started), it ends
// there and then with code 0; the sound server drops its streams with it.
class EndSignals {
 public:
  static constexpr unsigned kEndBoundSeconds = 3;

  explicit EndSignals(std::function<void()> on_signal);
  // Gives the signals back their dispositions from before.
  ~EndSignals();
  EndSignals(const EndSignals&) = delete;
  EndSignals& operator=(const EndSignals&) = delete;

 private:
  void TakeSignals();

  std::function<void()> on_signal_;
  int pipe_[2] = {-1, -1};  // the handler writes a byte, the event loop reads it
  // Wakes the event loop when the pipe has a byte to read.
  class Watcher;
  std::unique_ptr<Watcher> watcher_;
};

}  // namespace lullbrook
