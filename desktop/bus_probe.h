#pragma once

#include <chrono>
#include <functional>

class QObject;

namespace lullbrook {

enum class BusKind { kSession, kSystem };

// Finds out whether a bus answers at all, without waiting on it. Qt's D-Bus
// module connects to every bus on one thread of its own and the program
// waits for that: a bus that takes the connection and never answers would
// hold the window, and every other bus with it. So before Qt is asked for a
// bus, the bus is greeted here on a socket of its own, from the event loop.
//
// Runs `answered(true)` once the bus has answered the greeting, and
// `answered(false)` when it cannot be reached or has not answered within two
// seconds; either from the event loop, never after `context` is gone. A bus
// named by an address that cannot be greeted this way (not a Unix socket) is
// taken as answering, and left to Qt.
void ProbeBus(BusKind bus, QObject* context, std::function<void(bool answered)> answered);

// How a bus met the same greeting, sent on a socket of its own.
enum class BusGreeting {
  // Not named, or nobody takes the connection: there is no bus.
  kNoBus,
  // It answered within the time given, or is named by an address that
  // cannot be greeted this way (not a Unix socket) and is left to Qt.
  kAnswered,
  // It takes connections but does not answer in time, as a stopped or hung
  // bus does: whoever waits on it would be held.
  kHangs,
};

// Greets the bus and waits up to `timeout` for its answer itself, so that it
// can run before anything of Qt does.
BusGreeting GreetBus(BusKind bus, std::chrono::milliseconds timeout);

}  // namespace lullbrook
