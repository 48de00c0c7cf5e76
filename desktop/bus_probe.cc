#include "desktop/bus_probe.h"

#include <poll.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>

#include <QObject>
#include <QSocketNotifier>
#include <QTimer>
#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <utility>

namespace lullbrook {
namespace {

constexpr int kAnswerTimeoutMs = 2000;

// Where a bus listens: a socket path, or a name in the abstract namespace.
struct SocketOfBus {
  std::string name;
  bool abstract = false;
};

std::string EnvironmentVariable(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? std::string() : std::string(value);
}

// The bus's address as the D-Bus library finds it: the environment's, else
// the usual place of each bus.
std::string AddressOf(BusKind bus) {
  if (bus == BusKind::kSystem) {
    const std::string given = EnvironmentVariable("DBUS_SYSTEM_BUS_ADDRESS");
    return given.empty() ? "unix:path=/var/run/dbus/system_bus_socket" : given;
  }
  const std::string given = EnvironmentVariable("DBUS_SESSION_BUS_ADDRESS");
  if (!given.empty()) return given;
  const std::string runtime = EnvironmentVariable("XDG_RUNTIME_DIR");
  return runtime.empty() ? std::string() : "unix:path=" + runtime + "/bus";
}

// The socket of the first address in the list, when it is a Unix socket;
// nothing for any other transport.
std::optional<SocketOfBus> SocketOf(const std::string& address) {
  const std::string first = address.substr(0, address.find(';'));
  if (!first.starts_with("unix:")) return std::nullopt;
  size_t at = 5;
  while (at <= first.size()) {
    const size_t comma = std::min(first.find(',', at), first.size());
    const std::string pair = first.substr(at, comma - at);
    const size_t equals = pair.find('=');
    const std::string key = pair.substr(0, equals);
    const std::string value = equals == std::string::npos ? "" : pair.substr(equals + 1);
    if (key == "path") return SocketOfBus{value, false};
    if (key == "abstract") return SocketOfBus{value, true};
    at = comma + 1;
  }
  return std::nullopt;
}

// The start of D-Bus's handshake: a nul byte, then the request to be known by
// this process's user id, written in hexadecimal ASCII.
std::string Greeting() {
  std::string hex;
  for (const char digit : std::to_string(getuid())) {
    constexpr char kHex[] = "0123456789abcdef";
    hex += kHex[static_cast<unsigned char>(digit) >> 4];
    hex += kHex[static_cast<unsigned char>(digit) & 0xf];
  }
  return std::string(1, '\0') + "AUTH EXTERNAL " + hex + "\r\n";
}

// A Unix socket's address; false when the name does not fit.
bool AddressOfSocket(const SocketOfBus& bus, sockaddr_un* address, socklen_t* length) {
  *address = {};
  address->sun_family = AF_UNIX;
  const size_t offset = bus.abstract ? 1 : 0;  // the abstract namespace starts with a nul
  if (bus.name.size() + offset >= sizeof address->sun_path) return false;
  std::memcpy(address->sun_path + offset, bus.name.data(), bus.name.size());
  *length = static_cast<socklen_t>(offsetof(sockaddr_un, sun_path) + offset + bus.name.size() +
                                   (bus.abstract ? 0 : 1));
  return true;
}

// Waits until `socket` is ready for `events`, until `deadline` at the latest.
bool WaitForSocket(int socket, short events, std::chrono::steady_clock::time_point deadline) {
  for (;;) {
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
        deadline - std::chrono::steady_clock::now());
    if (left.count() <= 0) return false;
    pollfd waiting{socket, events, 0};
    const int ready = poll(&waiting, 1, static_cast<int>(left.count()));
    if (ready > 0) return true;
    if (ready == 0 || errno != EINTR) return false;
  }
}

// A Unix socket, not blocking, that has started to connect to `bus`; nothing
// when the bus is not there or refuses at once.
std::optional<int> StartConnecting(const SocketOfBus& bus) {
  sockaddr_un address;
  socklen_t length;
  if (!AddressOfSocket(bus, &address, &length)) return std::nullopt;
  const int socket = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (socket < 0) return std::nullopt;
  if (connect(socket, reinterpret_cast<const sockaddr*>(&address), length) != 0 &&
      errno != EINPROGRESS && errno != EAGAIN) {
    close(socket);  // refused, or not there
    return std::nullopt;
  }
  return socket;
}

// Sends the greeting on `socket`; false when the connection failed after all.
bool SendGreeting(int socket) {
  const std::string hello = Greeting();
  return send(socket, hello.data(), hello.size(), MSG_NOSIGNAL) ==
         static_cast<ssize_t>(hello.size());
}

// Greets the bus at `bus` and waits for its first answer, until the deadline.
BusGreeting GreetingAnswered(const SocketOfBus& bus, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  const std::optional<int> socket = StartConnecting(bus);
  if (!socket) return BusGreeting::kNoBus;
  BusGreeting greeting = BusGreeting::kHangs;
  if (WaitForSocket(*socket, POLLOUT, deadline)) {
    char reply;
    if (!SendGreeting(*socket)) {
      greeting = BusGreeting::kNoBus;
    } else if (WaitForSocket(*socket, POLLIN, deadline)) {
      greeting = recv(*socket, &reply, 1, 0) > 0 ? BusGreeting::kAnswered : BusGreeting::kNoBus;
    }
  }
  close(*socket);
  return greeting;
}

// One greeting on its own socket, from the event loop; answers once, then
// goes. Any line back ("OK ...", "REJECTED ...") is an answer.
class Greeter : public QObject {
 public:
  Greeter(const SocketOfBus& bus, QObject* context, std::function<void(bool)> answered)
      : QObject(context), answered_(std::move(answered)) {
    QObject::connect(&timeout_, &QTimer::timeout, this, [this] { Answer(false); });
    timeout_.setSingleShot(true);
    timeout_.start(kAnswerTimeoutMs);
    const std::optional<int> socket = StartConnecting(bus);
    if (!socket) {
      QTimer::singleShot(0, this, [this] { Answer(false); });
      return;
    }
    socket_ = *socket;
    auto* writable = new QSocketNotifier(socket_, QSocketNotifier::Write, this);
    QObject::connect(writable, &QSocketNotifier::activated, this, [this, writable] {
      writable->setEnabled(false);
      if (!SendGreeting(socket_)) {
        Answer(false);
        return;
      }
      auto* readable = new QSocketNotifier(socket_, QSocketNotifier::Read, this);
      QObject::connect(readable, &QSocketNotifier::activated, this, [this] { ReadAnswer(); });
    });
  }
  ~Greeter() override {
    if (socket_ >= 0) close(socket_);
  }

 private:
  void ReadAnswer() {
    char buffer[256];
    const ssize_t got = recv(socket_, buffer, sizeof buffer, 0);
    if (got < 0 && (errno == EAGAIN || errno == EINTR)) return;
    if (got <= 0) {
      Answer(false);  // closed, or failed
      return;
    }
    line_.append(buffer, static_cast<size_t>(got));
    if (line_.find('\n') != std::string::npos) Answer(true);
  }

  void Answer(bool answered) {
    if (!answered_) return;
    std::function<void(bool)> answer = std::exchange(answered_, nullptr);
    timeout_.stop();
    for (QSocketNotifier* notifier : findChildren<QSocketNotifier*>()) notifier->setEnabled(false);
    deleteLater();
    answer(answered);
  }

  std::function<void(bool)> answered_;
  QTimer timeout_;
  int socket_ = -1;
  std::string line_;
};

}  // namespace

void ProbeBus(BusKind bus, QObject* context, std::function<void(bool answered)> answered) {
  const std::string address = AddressOf(bus);
  if (address.empty()) {
    QTimer::singleShot(0, context, [answered] { answered(false); });
    return;
  }
  const std::optional<SocketOfBus> socket = SocketOf(address);
  if (!socket) {
    QTimer::singleShot(0, context, [answered] { answered(true); });
    return;
  }
  new Greeter(*socket, context, std::move(answered));  // owned by `context` until it answers
}

BusGreeting GreetBus(BusKind bus, std::chrono::milliseconds timeout) {
  const std::string address = AddressOf(bus);
  if (address.empty()) return BusGreeting::kNoBus;
  const std::optional<SocketOfBus> socket = SocketOf(address);
  return socket ? GreetingAnswered(*socket, timeout) : BusGreeting::kAnswered;
}

}  // namespace lullbrook
