/*
 * Claims the program's application id as a name on the session bus, so that only one launch at a
 * time holds it. The object is registered at its path before the name is requested, and is
 * withdrawn again if the name goes elsewhere. The launch that gets the name answers
 * org.freedesktop.Application's Activate by queuing the show handler set through OnShowRequest. A
 * later launch either just reports that another runs, or first asks that one to show itself. A
 * launch with no working bus, or whose running copy does not answer, goes on alone.
 */
#include "desktop/single_instance.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusVirtualObject>
#include <QMetaObject>
#include <QVariantMap>
#include <cstdio>
#include <string>

#include "desktop/identity.h"

namespace lullbrook {
namespace {

const QString kApplicationInterface = QStringLiteral("org.freedesktop.Application");
const QString kObjectPath = QStringLiteral("/org/lullbrook/Lullbrook");

// RequestName's flag and answers, as the bus defines them.
constexpr uint kDoNotQueue = 4;
constexpr uint kPrimaryOwner = 1;
constexpr uint kAlreadyOwner = 4;

const char kIntrospection[] = R"(
  <interface name="org.freedesktop.Application">
    <method name="Activate"><arg type="a{sv}" name="platform_data" direction="in"/></method>
  </interface>
)";

QString ApplicationId() {
  return QString::fromUtf8(kApplicationId.data(), static_cast<qsizetype>(kApplicationId.size()));
}

}  // namespace

// The object a later launch calls; answers every message itself, so that no
// meta-object compiler is needed.
class SingleInstance::Object final : public QDBusVirtualObject {
 public:
  // registered_ stays true only while this launch holds the name, so a launch that lost the name
  // gives up nothing here.
  ~Object() override {
    if (!registered_) return;
    bus_.unregisterService(ApplicationId());
    bus_.unregisterObject(kObjectPath);
  }

  // No bus, a failed registration or an error reply (a timeout too) gives kAlone. A name held
  // elsewhere gives kAnotherRuns, or ShowOther's answer when `show_other` is set.
  Claim ClaimName(bool show_other, std::chrono::milliseconds bound) {
    bus_ = QDBusConnection::sessionBus();
    // The object is there before the name, so that a launch that finds the
    // name finds the object too.
    if (!bus_.isConnected() || !bus_.registerVirtualObject(kObjectPath, this)) return Claim::kAlone;
    registered_ = true;
    QDBusMessage request = QDBusMessage::createMethodCall(
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("/org/freedesktop/DBus"),
        QStringLiteral("org.freedesktop.DBus"), QStringLiteral("RequestName"));
    request << ApplicationId() << kDoNotQueue;
    const QDBusMessage reply = bus_.call(request, QDBus::Block, Milliseconds(bound));
    // On an error reply there is no argument, so this reads 0, which matches neither answer.
    const uint answer = reply.arguments().value(0).toUInt();
    if (reply.type() == QDBusMessage::ReplyMessage &&
        (answer == kPrimaryOwner || answer == kAlreadyOwner)) {
      return Claim::kFirst;
    }
    // This launch must not answer Activate calls meant for the one that holds the name.
    bus_.unregisterObject(kObjectPath);
    registered_ = false;
    if (reply.type() != QDBusMessage::ReplyMessage) return Claim::kAlone;
    return show_other ? ShowOther(bound) : Claim::kAnotherRuns;
  }

  void OnShowRequest(std::function<void()> show) { show_ = std::move(show); }

  QString introspect(const QString&) const override { return QString::fromLatin1(kIntrospection); }

  bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
    if (message.interface() != kApplicationInterface ||
        message.member() != QLatin1String("Activate")) {
      return false;  // Qt answers with the error D-Bus names for it
    }
    // platform_data is never read. The reply goes out first, and the handler runs later from the
    // event loop.
    connection.send(message.createReply());
    if (show_) QMetaObject::invokeMethod(this, show_, Qt::QueuedConnection);
    return true;
  }

 private:
  static int Milliseconds(std::chrono::milliseconds bound) {
    return static_cast<int>(bound.count());
  }

  Claim ShowOther(std::chrono::milliseconds bound) {
    QDBusMessage activate = QDBusMessage::createMethodCall(
        ApplicationId(), kObjectPath, kApplicationInterface, QStringLiteral("Activate"));
    activate << QVariantMap();
    const QDBusMessage reply = bus_.call(activate, QDBus::Block, Milliseconds(bound));
    // Any reply means the other copy took the request.
    if (reply.type() == QDBusMessage::ReplyMessage) return Claim::kAnotherRuns;
    std::fprintf(stderr,
                 "lullbrook: the Lullbrook Compact already running does not answer (%s); "
                 "starting another\n",
                 qPrintable(reply.errorMessage()));
    return Claim::kAlone;
  }

  // Until the name is claimed, a connection to nothing.
  QDBusConnection bus_{QStringLiteral("lullbrook-no-bus")};
  bool registered_ = false;
  std::function<void()> show_;
};

SingleInstance::SingleInstance() : object_(std::make_unique<Object>()) {}

SingleInstance::~SingleInstance() = default;

SingleInstance::Claim SingleInstance::ClaimName(bool show_other, std::chrono::milliseconds bound) {
  return object_->ClaimName(show_other, bound);
}

void SingleInstance::OnShowRequest(std::function<void()> show) {
  object_->OnShowRequest(std::move(show));
}

}  // namespace lullbrook
