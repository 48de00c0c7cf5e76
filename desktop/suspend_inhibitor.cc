#include "desktop/suspend_inhibitor.h"

#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusPendingCallWatcher>
#include <QDBusUnixFileDescriptor>
#include <QObject>
#include <QTimer>
#include <QVariantMap>
#include <functional>
#include <set>
#include <string>
#include <utility>

#include "desktop/bus_probe.h"

namespace lullbrook {
namespace {

// A bus that has not answered by then is taken as not answering.
constexpr int kAnswerTimeoutMs = 2000;
// A portal that has not answered by kAnswerTimeoutMs (one still starting) is
// passed over for logind, but its answer is still awaited this long, so that
// a block it grants late is let go.
constexpr int kLatePortalAnswerMs = 30000;
// The portal's flag for "suspend"; logout, user switch and idle are left alone.
constexpr uint32_t kPortalSuspendFlag = 4;

QString ToQString(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// `token` names the request the portal makes for the block, so that its path
// is known before the portal answers (RequestPathOf).
QDBusMessage PortalInhibit(std::string_view why, const QString& token) {
  QDBusMessage call = QDBusMessage::createMethodCall(
      QStringLiteral("org.freedesktop.portal.Desktop"),
      QStringLiteral("/org/freedesktop/portal/desktop"),
      QStringLiteral("org.freedesktop.portal.Inhibit"), QStringLiteral("Inhibit"));
  // No parent window: the block belongs to the program, not to a window.
  call << QString() << kPortalSuspendFlag
       << QVariantMap{{QStringLiteral("reason"), ToQString(why)},
                      {QStringLiteral("handle_token"), token}};
  return call;
}

// The path of the request the portal makes for a call with `token`:
// /org/freedesktop/portal/desktop/request/SENDER/TOKEN, where SENDER is the
// program's unique name on the session bus without its ":" and with "_" for
// each ".".
QString RequestPathOf(const QString& token) {
  QString sender = QDBusConnection::sessionBus().baseService();
  sender.remove(0, 1).replace(QLatin1Char('.'), QLatin1Char('_'));
  return QStringLiteral("/org/freedesktop/portal/desktop/request/%1/%2").arg(sender, token);
}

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

// The call went out, but no answer came in time: the portal may have granted
// the block all the same.
bool Unanswered(const QDBusMessage& reply) {
  return reply.errorName() == QStringLiteral("org.freedesktop.DBus.Error.NoReply") ||
         reply.errorName() == QStringLiteral("org.freedesktop.DBus.Error.Timeout");
}

}  // namespace

class SuspendInhibitor::State {
 public:
  explicit State(std::string_view who) : who_(who) {}
  // Answers still awaited will not be heard: their requests are closed now,
  // by the paths they will have.
  ~State() {
    LetGo();
    if (!session_bus_reached_) return;  // nothing was sent to the portal
    for (const QString& token : awaited_tokens_) Close(RequestPathOf(token));
  }

  void Want(std::string_view why) {
    if (why == wanted_) return;
    LetGo();
    wanted_ = why;
    if (!wanted_.empty()) AskPortal(request_);
  }

 private:
  using Answer = std::function<void(const QDBusMessage& reply)>;
  // How the block is held at the moment.
  enum class Holder { kNone, kAskingPortal, kAskingLogind, kPortal, kLogind };

  // An answer to a request asked before the last change of mind is let go.
  bool Current(uint64_t asked) const { return asked == request_; }

  // Asks the portal, and logind instead when the portal has not answered
  // within kAnswerTimeoutMs. Every block the portal grants is let go once it
  // is not the one held, however late it comes.
  void AskPortal(uint64_t asked) {
    holder_ = Holder::kAskingPortal;
    const QString token = QStringLiteral("lullbrook%1").arg(++tokens_);
    awaited_tokens_.insert(token);
    QTimer::singleShot(kAnswerTimeoutMs, &answers_, [this, asked] { PassOverPortal(asked); });
    const auto answered = [this, asked, token](const QDBusMessage& reply) {
      awaited_tokens_.erase(token);
      if (Answered(reply)) {
        TakePortalBlock(asked, reply.arguments().value(0).value<QDBusObjectPath>().path());
        return;
      }
      if (Unanswered(reply)) Close(RequestPathOf(token));
      PassOverPortal(asked);
    };
    Send(BusKind::kSession, PortalInhibit(wanted_, token), kLatePortalAnswerMs, answered);
  }

  void PassOverPortal(uint64_t asked) {
    if (Current(asked) && holder_ == Holder::kAskingPortal) AskLogind(asked);
  }

  void TakePortalBlock(uint64_t asked, const QString& request) {
    if (!Current(asked) || holder_ != Holder::kAskingPortal) {
      Close(request);
      return;
    }
    portal_request_ = request;
    holder_ = Holder::kPortal;
  }

  void AskLogind(uint64_t asked) {
    holder_ = Holder::kAskingLogind;
    const auto answered = [this, asked](const QDBusMessage& reply) {
      // A stale answer's descriptor closes with the reply: nothing held.
      if (!Current(asked)) return;
      if (!Answered(reply)) {
        holder_ = Holder::kNone;
        return;
      }
      // The block lasts while a copy of the descriptor stays open.
      logind_block_ = reply.arguments().value(0).value<QDBusUnixFileDescriptor>();
      holder_ = logind_block_.isValid() ? Holder::kLogind : Holder::kNone;
    };
    Send(BusKind::kSystem, LogindInhibit(who_, wanted_), kAnswerTimeoutMs, answered);
  }

  // Calls on the bus once it has answered a greeting; a bus that cannot be
  // reached, or does not answer, answers the call with an error.
  void Send(BusKind kind, const QDBusMessage& call, int timeout_ms, Answer answer) {
    ProbeBus(kind, &answers_, [this, kind, call, timeout_ms, answer](bool answered) {
      const QDBusConnection bus = !answered ? QDBusConnection(QStringLiteral("lullbrook-no-bus"))
                                  : kind == BusKind::kSession ? QDBusConnection::sessionBus()
                                                              : QDBusConnection::systemBus();
      if (!bus.isConnected()) {
        answer(QDBusMessage::createError(QStringLiteral("org.freedesktop.DBus.Error.NoServer"),
                                         QStringLiteral("The bus does not answer")));
        return;
      }
      if (kind == BusKind::kSession) session_bus_reached_ = true;
      auto* watcher = new QDBusPendingCallWatcher(bus.asyncCall(call, timeout_ms), &answers_);
      QObject::connect(watcher, &QDBusPendingCallWatcher::finished, &answers_, [watcher, answer] {
        answer(watcher->reply());
        watcher->deleteLater();
      });
    });
  }

  // The portal lets go of a block when its request is closed.
  static void Close(const QString& request) {
    QDBusConnection::sessionBus().send(PortalRelease(request));
  }

  void LetGo() {
    ++request_;
    if (holder_ == Holder::kPortal) Close(portal_request_);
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
  // Names the portal's requests, one a call.
  uint64_t tokens_ = 0;
  // The tokens of the portal's calls still awaiting an answer.
  std::set<QString> awaited_tokens_;
  // A call went out on the session bus: it answered its greeting.
  bool session_bus_reached_ = false;
  QDBusUnixFileDescriptor logind_block_;
  // Parent and context of the calls waiting for an answer: they go with it.
  QObject answers_;
};

SuspendInhibitor::SuspendInhibitor(std::string_view who) : state_(std::make_unique<State>(who)) {}

SuspendInhibitor::~SuspendInhibitor() = default;

void SuspendInhibitor::Want(std::string_view why) { state_->Want(why); }

}  // namespace lullbrook
