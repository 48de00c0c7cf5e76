#include "desktop/suspend_inhibitor.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusUnixFileDescriptor>
#include <QObject>
#include <QVariantMap>
#include <functional>
#include <string>
#include <utility>

#include "desktop/bus_probe.h"

namespace lullbrook {
namespace {

// A bus that has not answered by then is taken as not answering.
constexpr int kAnswerTimeoutMs = 2000;
// The portal's flag for "suspend"; logout, user switch and idle are left alone.
constexpr uint32_t kPortalSuspendFlag = 4;

QString ToQString(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QDBusMessage PortalInhibit(std::string_view why) {
  QDBusMessage call = QDBusMessage::createMethodCall(
      QStringLiteral("org.freedesktop.portal.Desktop"),
      QStringLiteral("/org/freedesktop/portal/desktop"),
      QStringLiteral("org.freedesktop.portal.Inhibit"), QStringLiteral("Inhibit"));
  // No parent window: the block belongs to the program, not to a window.
  call << QString() << kPortalSuspendFlag
       << QVariantMap{{QStringLiteral("reason"), ToQString(why)}};
  return call;
}

// The portal lets go of a block when its request is closed.
QDBusMessage PortalRelease(const QString& request) {
  return QDBusMessage::createMethodCall(QStringLiteral("org.freedesktop.portal.Desktop"), request,
                                        QStringLiteral("org.freedesktop.portal.Request"),
                                        QStringLiteral("Close"));
}

QDBusMessage LogindInhibit(std::string_view who, std::string_view why) {
  QDBusMessage call = QDBusMessage::createMethodCall(
      QStringLiteral("org.freedesktop.login1"), QStringLiteral("/org/freedesktop/login1"),
      QStringLiteral("org.freedesktop.login1.Manager"), QStringLiteral("Inhibit"));
  call << QStringLiteral("sleep") << ToQString(who) << ToQString(why) << QStringLiteral("block");
  return call;
}

bool Answered(const QDBusMessage& reply) { return reply.type() == QDBusMessage::ReplyMessage; }

}  // namespace

class SuspendInhibitor::State {
 public:
  explicit State(std::string_view who) : who_(who) {}
  ~State() { LetGo(); }

  void Want(std::string_view why) {
    if (why == wanted_) return;
    LetGo();
    wanted_ = why;
    if (!wanted_.empty()) AskPortal(request_);
  }

 private:
  using Answer = std::function<void(const QDBusMessage& reply)>;
  // How the block is held at the moment.
  enum class Holder { kNone, kAsking, kPortal, kLogind };

  // An answer to a request asked before the last change of mind is let go.
  bool Current(uint64_t asked) const { return asked == request_; }

  void AskPortal(uint64_t asked) {
    holder_ = Holder::kAsking;
    Send(BusKind::kSession, PortalInhibit(wanted_), [this, asked](const auto& reply) {
      if (!Answered(reply)) {
        if (Current(asked)) AskLogind(asked);
        return;
      }
      const QString request = reply.arguments().value(0).template value<QDBusObjectPath>().path();
      if (!Current(asked)) {
        QDBusConnection::sessionBus().send(PortalRelease(request));
        return;
      }
      portal_request_ = request;
      holder_ = Holder::kPortal;
    });
  }

  void AskLogind(uint64_t asked) {
    Send(BusKind::kSystem, LogindInhibit(who_, wanted_), [this, asked](const auto& reply) {
      // A stale answer's descriptor closes with the reply: nothing held.
      if (!Current(asked)) return;
      if (!Answered(reply)) {
        holder_ = Holder::kNone;
        return;
      }
      // The block lasts while a copy of the descriptor stays open.
      logind_block_ = reply.arguments().value(0).template value<QDBusUnixFileDescriptor>();
      holder_ = logind_block_.isValid() ? Holder::kLogind : Holder::kNone;
    });
  }

  // Calls on the bus once it has answered a greeting; a bus that cannot be
  // reached, or does not answer, answers the call with an error.
  void Send(BusKind kind, const QDBusMessage& call, Answer answer) {
    ProbeBus(kind, &answers_, [this, kind, call, answer = std::move(answer)](bool answered) {
      const QDBusConnection bus = !answered ? QDBusConnection(QStringLiteral("lullbrook-no-bus"))
                                  : kind == BusKind::kSession ? QDBusConnection::sessionBus()
                                                              : QDBusConnection::systemBus();
      if (!bus.isConnected()) {
        answer(QDBusMessage::createError(QStringLiteral("org.freedesktop.DBus.Error.NoServer"),
                                         QStringLiteral("The bus does not answer")));
        return;
      }
      auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, kAnswerTimeoutMs), &answers_);
      QObject::connect(watcher, &QDBusPendingCallWatcher::finished, &answers_, [watcher, answer] {
        answer(watcher->reply());
        watcher->deleteLater();
      });
    });
  }

  void LetGo() {
    ++request_;
    if (holder_ == Holder::kPortal)
      QDBusConnection::sessionBus().send(PortalRelease(portal_request_));
    portal_request_.clear();
    logind_block_ = QDBusUnixFileDescriptor();  // closing the last copy ends the block
    holder_ = Holder::kNone;
    wanted_.clear();
  }

  const std::string who_;
  std::string wanted_;
  // Counts changes of mind, so that a late answer is known for one.
  uint64_t request_ = 0;
  Holder holder_ = Holder::kNone;
  QString portal_request_;
  QDBusUnixFileDescriptor logind_block_;
  // Parent and context of the calls waiting for an answer: they go with it.
  QObject answers_;
};

SuspendInhibitor::SuspendInhibitor(std::string_view who) : state_(std::make_unique<State>(who)) {}

SuspendInhibitor::~SuspendInhibitor() = default;

void SuspendInhibitor::Want(std::string_view why) { state_->Want(why); }

}  // namespace lullbrook
