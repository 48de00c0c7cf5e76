#pragma once

#include <chrono>
#include <functional>
#include <memory>

namespace lullbrook {

// One program at a time for the user: the first launch holds the
// application's id (org.lullbrook.Lullbrook) as its name on the session bus,
// with the desktop's org.freedesktop.Application at /org/lullbrook/Lullbrook,
// and a later launch asks it to show its window (Activate) and ends.
//
// On Windows the name is a mutex in the user's session
// (Local\org.lullbrook.Lullbrook), and the first launch keeps a hidden
// message-only window on the thread that claimed it, which a later launch
// finds and asks; the request is answered, and the show runs, as that
// thread's message loop dispatches its messages. There is no bus: the claim
// needs no GreetBus first.
class SingleInstance {
 public:
  enum class Claim {
    // This program holds the name: it runs, and shows itself when asked.
    kFirst,
    // Another program holds it, and took the request (if one was to be made).
    kAnotherRuns,
    // The bus would not say, or the one holding the name did not answer in
    // time: this program runs on its own, as it would without a bus.
    kAlone,
  };

  SingleInstance();
  ~SingleInstance();  // lets the name go
  SingleInstance(const SingleInstance&) = delete;
  SingleInstance& operator=(const SingleInstance&) = delete;

  // Asks the session bus for the name, waiting up to `bound` for each call.
  // When another program holds it, asks that one to show its window unless
  // `show_other` is false. Only to be called once the session bus is known
  // to answer (GreetBus), since Qt would wait on a hung one without a bound
  // and start a bus of its own where none is named.
  Claim ClaimName(bool show_other, std::chrono::milliseconds bound);

  // What a later launch's request runs: from the event loop, on the
  // program's one thread.
  void OnShowRequest(std::function<void()> show);

 private:
  class Object;
  std::unique_ptr<Object> object_;
};

}  // namespace lullbrook
