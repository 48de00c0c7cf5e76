#include "desktop/bus_probe.h"

#include <unistd.h>

#include <QDir>
#include <QFileInfo>
#include <QLocalSocket>
#include <QObject>
#include <QTimer>
#include <memory>
#include <optional>
#include <utility>

namespace lullbrook {
namespace {

constexpr int kAnswerTimeoutMs = 2000;

// Where a bus listens: a socket path, or a name in the abstract namespace.
struct SocketOfBus {
  QString name;
  bool abstract = false;
};

// The bus's address as the D-Bus library finds it: the environment's, else
// the usual place of each bus.
QString AddressOf(BusKind bus) {
  if (bus == BusKind::kSystem) {
    const QString given = qEnvironmentVariable("DBUS_SYSTEM_BUS_ADDRESS");
    return given.isEmpty() ? QStringLiteral("unix:path=/var/run/dbus/system_bus_socket") : given;
  }
  const QString given = qEnvironmentVariable("DBUS_SESSION_BUS_ADDRESS");
  if (!given.isEmpty()) return given;
  const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
  return runtime.isEmpty() ? QString() : QStringLiteral("unix:path=") + runtime + "/bus";
}

// The socket of the first address in the list, when it is a Unix socket;
// nothing for any other transport.
std::optional<SocketOfBus> SocketOf(const QString& address) {
  const QString first = address.section(QLatin1Char(';'), 0, 0);
  if (!first.startsWith(QLatin1String("unix:"))) return std::nullopt;
  for (const QString& pair : first.mid(5).split(QLatin1Char(','))) {
    const QString key = pair.section(QLatin1Char('='), 0, 0);
    const QString value = pair.section(QLatin1Char('='), 1);
    if (key == QLatin1String("path")) return SocketOfBus{value, false};
    if (key == QLatin1String("abstract")) return SocketOfBus{value, true};
  }
  return std::nullopt;
}

// The start of D-Bus's handshake: a nul byte, then the request to be known by
// this process's user id, written in hexadecimal ASCII.
QByteArray Greeting() {
  const QByteArray uid = QByteArray::number(static_cast<qulonglong>(getuid()));
  return QByteArray(1, '\0') + "AUTH EXTERNAL " + uid.toHex() + "\r\n";
}

// One greeting on its own socket; answers once, then goes.
class Greeter : public QObject {
 public:
  Greeter(const SocketOfBus& bus, QObject* context, std::function<void(bool)> answered)
      : QObject(context), answered_(std::move(answered)) {
    if (bus.abstract) socket_.setSocketOptions(QLocalSocket::AbstractNamespaceOption);
    connect(&socket_, &QLocalSocket::connected, this, [this] { socket_.write(Greeting()); });
    // Any line back ("OK ...", "REJECTED ...") is an answer.
    connect(&socket_, &QLocalSocket::readyRead, this, [this] { Answer(socket_.canReadLine()); });
    connect(&socket_, &QLocalSocket::errorOccurred, this, [this] { Answer(false, true); });
    connect(&timeout_, &QTimer::timeout, this, [this] { Answer(false, true); });
    timeout_.setSingleShot(true);
    timeout_.start(kAnswerTimeoutMs);
    socket_.connectToServer(bus.name);
  }

 private:
  void Answer(bool answered, bool final = false) {
    if (!answered && !final) return;
    if (!answered_) return;
    std::function<void(bool)> answer = std::exchange(answered_, nullptr);
    socket_.abort();
    deleteLater();
    answer(answered);
  }

  std::function<void(bool)> answered_;
  QLocalSocket socket_;
  QTimer timeout_;
};

}  // namespace

void ProbeBus(BusKind bus, QObject* context, std::function<void(bool answered)> answered) {
  const QString address = AddressOf(bus);
  if (address.isEmpty()) {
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

}  // namespace lullbrook
