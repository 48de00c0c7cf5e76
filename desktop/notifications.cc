#include "desktop/notifications.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusPendingCallWatcher>
#include <QObject>
#include <QStringList>
#include <QVariantMap>
#include <utility>

#include "desktop/bus_probe.h"

namespace lullbrook {
namespace {

const QString kService = QStringLiteral("org.freedesktop.Notifications");
const QString kPath = QStringLiteral("/org/freedesktop/Notifications");
const QString kInterface = QStringLiteral("org.freedesktop.Notifications");

// A daemon that has not answered by then is taken as missing.
constexpr int kAnswerTimeoutMs = 2000;
// The expiry that the daemon chooses, and none: a critical notification
// stays until it is answered.
constexpr int32_t kDaemonsExpiry = -1;
constexpr int32_t kNeverExpires = 0;

QString ToQString(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Keys and labels in turn, as the daemon takes them.
QStringList ActionList(const std::vector<NotificationAction>& actions) {
  QStringList list;
  for (const NotificationAction& action : actions)
    list << ToQString(action.key) << ToQString(action.label);
  return list;
}

QDBusMessage NotifyCall(const QString& app_name, const QString& desktop_entry,
                        const Notification& notification, uint32_t replaces) {
  const bool critical = notification.urgency == NotificationUrgency::kCritical;
  QDBusMessage call =
      QDBusMessage::createMethodCall(kService, kPath, kInterface, QStringLiteral("Notify"));
  const QVariantMap hints = {
      {QStringLiteral("urgency"), QVariant::fromValue(static_cast<uchar>(critical ? 2 : 1))},
      {QStringLiteral("desktop-entry"), desktop_entry},
  };
  call << app_name << replaces << desktop_entry << ToQString(notification.summary)
       << ToQString(notification.body) << ActionList(notification.actions) << hints
       << (critical ? kNeverExpires : kDaemonsExpiry);
  return call;
}

QDBusMessage CloseCall(uint32_t id) {
  QDBusMessage call = QDBusMessage::createMethodCall(kService, kPath, kInterface,
                                                     QStringLiteral("CloseNotification"));
  call << id;
  return call;
}

}  // namespace

// Sends what is wanted, one call at a time: a change made while a call waits
// for its answer goes out after it, replacing what that call showed.
class Notifications::Client final : public QObject {
  Q_OBJECT

 public:
  Client(std::string_view app_name, std::string_view desktop_entry,
         std::function<void(std::string_view key)> invoked)
      : app_name_(ToQString(app_name)),
        desktop_entry_(ToQString(desktop_entry)),
        invoked_(std::move(invoked)) {
    ProbeBus(BusKind::kSession, this, [this](bool answered) {
      if (answered) GoOnTheBus();
    });
  }

  ~Client() override {
    if (shown_ != 0) bus_.send(CloseCall(shown_));
  }

  void Show(const Notification& notification) {
    wanted_ = notification;
    SendWanted();
  }

 private Q_SLOTS:
  void OnActionInvoked(uint id, const QString& key) {
    if (id != 0 && id == shown_) invoked_(key.toStdString());
  }

  // Dismissed by the user, expired or answered: a later notification is a
  // new one.
  void OnClosed(uint id, uint /*reason*/) {
    if (id == shown_) shown_ = 0;
  }

 private:
  void GoOnTheBus() {
    bus_ = QDBusConnection::sessionBus();
    if (!bus_.isConnected()) return;
    bus_.connect(kService, kPath, kInterface, QStringLiteral("ActionInvoked"), this,
                 SLOT(OnActionInvoked(uint, QString)));
    bus_.connect(kService, kPath, kInterface, QStringLiteral("NotificationClosed"), this,
                 SLOT(OnClosed(uint, uint)));
    on_the_bus_ = true;
    SendWanted();
  }

  void SendWanted() {
    if (!on_the_bus_ || waiting_ || wanted_ == sent_) return;
    sent_ = wanted_;
    if (sent_.summary.empty()) {
      if (shown_ != 0) bus_.send(CloseCall(std::exchange(shown_, 0)));
      return;
    }
    waiting_ = true;
    auto* watcher = new QDBusPendingCallWatcher(
        bus_.asyncCall(NotifyCall(app_name_, desktop_entry_, sent_, shown_), kAnswerTimeoutMs),
        this);
    connect(watcher, &QDBusPendingCallWatcher::finished, this, [this, watcher] {
      watcher->deleteLater();
      waiting_ = false;
      const QDBusMessage reply = watcher->reply();
      shown_ = reply.type() == QDBusMessage::ReplyMessage ? reply.arguments().value(0).toUInt() : 0;
      SendWanted();
    });
  }

  const QString app_name_;
  const QString desktop_entry_;
  std::function<void(std::string_view key)> invoked_;
  // Until the session bus has answered, a connection to nothing.
  QDBusConnection bus_{QStringLiteral("lullbrook-no-bus")};
  bool on_the_bus_ = false;
  // What the program wants shown, what was last sent, and the daemon's id of
  // the notification shown (0 for none).
  Notification wanted_;
  Notification sent_;
  uint32_t shown_ = 0;
  // A call waits for its answer.
  bool waiting_ = false;
};

Notifications::Notifications(std::string_view app_name, std::string_view desktop_entry,
                             std::function<void(std::string_view key)> invoked)
    : client_(std::make_unique<Client>(app_name, desktop_entry, std::move(invoked))) {}

Notifications::~Notifications() = default;

void Notifications::Show(const Notification& notification) { client_->Show(notification); }

}  // namespace lullbrook

#include "notifications.moc"
