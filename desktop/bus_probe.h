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

// Whether the bus takes connections but does not answer the same greeting
// within `timeout`, as a stopped or hung bus does: whoever waits on it would
// be held. Waits for the answer itself, so that it can run before anything
// of Qt does. A bus that is not named, cannot be reached or is not a Unix
// socket holds nobody.
bool BusHangs(BusKind bus, std::chrono::milliseconds timeout);

}  // namespace lullbrook
