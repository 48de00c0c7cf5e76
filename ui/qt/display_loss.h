#pragma once

#include <functional>

namespace lullbrook {

// Qt's platform plugins end the program with code 1 when the connection to
// the display breaks (the X server or the Wayland compositor gone, a session
// ended under the program), from deep inside the event loop: the xcb plugin
// with exit(1), the Wayland plugin with _exit(1) after its warning. The
// program promises code 0 on every path, with its sounds silenced first.
// While a CleanExitOnDisplayLoss lives, an exit with any code but 0, or the
// Wayland plugin's warning of a lost connection, runs `silence` and ends the
// process with code 0 at once, leaving the windows to the dead connection; an
// exit with code 0 goes on as usual. Messages are passed on to the handler
// installed before. One at a time.
class CleanExitOnDisplayLoss {
 public:
  explicit CleanExitOnDisplayLoss(std::function<void()> silence);
  ~CleanExitOnDisplayLoss();
  CleanExitOnDisplayLoss(const CleanExitOnDisplayLoss&) = delete;
  CleanExitOnDisplayLoss& operator=(const CleanExitOnDisplayLoss&) = delete;

 private:
  std::function<void()> silence_;
};

}  // namespace lullbrook
