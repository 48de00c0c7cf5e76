#include "desktop/media_player_service.h"

#include <QCoreApplication>
#include <QDBusConnection>
#include <QDBusMessage>
#include <QDBusObjectPath>
#include <QDBusVariant>
#include <QDBusVirtualObject>
#include <QFileInfo>
#include <QMetaObject>
#include <QStringList>
#include <QUrl>
#include <QVariantMap>
#include <algorithm>
#include <cmath>
#include <utility>

#include "desktop/bus_probe.h"

namespace lullbrook {
namespace {

const QString kObjectPath = QStringLiteral("/org/mpris/MediaPlayer2");
const QString kRootInterface = QStringLiteral("org.mpris.MediaPlayer2");
const QString kPlayerInterface = QStringLiteral("org.mpris.MediaPlayer2.Player");
const QString kPropertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");
const QString kIntrospectableInterface = QStringLiteral("org.freedesktop.DBus.Introspectable");
// The one "track": whatever the rows play together.
const QString kTrackPath = QStringLiteral("/org/lullbrook/Lullbrook/Sounds");
const QString kNoTrackPath = QStringLiteral("/org/mpris/MediaPlayer2/TrackList/NoTrack");

QString ToQString(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

QString StatusText(PlaybackStatus status) {
  switch (status) {
    case PlaybackStatus::kPlaying:
      return QStringLiteral("Playing");
    case PlaybackStatus::kPaused:
      return QStringLiteral("Paused");
    case PlaybackStatus::kStopped:
      break;
  }
  return QStringLiteral("Stopped");
}

// The file:// address of the icon `icon_name` as the package installs it,
// beside the running program (its bin/ next to share/) or else under the
// prefix the build was configured for; empty when neither holds it, as for a
// program run from its build folder.
QString InstalledIconUrl(std::string_view icon_name) {
  const QString in_theme = QStringLiteral("/icons/hicolor/256x256/apps/") + ToQString(icon_name) +
                           QStringLiteral(".png");
  const QString data_folders[] = {
      QCoreApplication::applicationDirPath() + QStringLiteral("/../share"),
      QStringLiteral(LULLBROOK_INSTALL_DATADIR)};
  for (const QString& folder : data_folders) {
    const QFileInfo icon(folder + in_theme);
    if (icon.isFile()) return QUrl::fromLocalFile(icon.canonicalFilePath()).toString();
  }
  return {};
}

// What plays: the title, with the program as artist and its icon as art.
struct Track {
  QString artist;
  QString art_url;
};

QVariantMap MetadataOf(const PlayerState& state, const Track& track) {
  QVariantMap metadata;
  const bool any = !state.title.empty();
  metadata.insert(QStringLiteral("mpris:trackid"),
                  QVariant::fromValue(QDBusObjectPath(any ? kTrackPath : kNoTrackPath)));
  if (!any) return metadata;
  metadata.insert(QStringLiteral("xesam:title"), ToQString(state.title));
  metadata.insert(QStringLiteral("xesam:artist"), QStringList{track.artist});
  if (!track.art_url.isEmpty()) metadata.insert(QStringLiteral("mpris:artUrl"), track.art_url);
  return metadata;
}

// The player's properties that follow its state.
QVariantMap ChangingPlayerProperties(const PlayerState& state, const Track& track) {
  return {
      {QStringLiteral("PlaybackStatus"), StatusText(state.status)},
      {QStringLiteral("Metadata"), MetadataOf(state, track)},
      {QStringLiteral("CanPlay"), state.can_play},
      {QStringLiteral("CanPause"), state.can_pause},
      {QStringLiteral("Volume"), state.volume},
  };
}

QVariantMap PlayerProperties(const PlayerState& state, const Track& track) {
  QVariantMap properties = ChangingPlayerProperties(state, track);
  // One rate and no position: the rows' own sliders set the rates.
  const QVariantMap fixed = {
      {QStringLiteral("Rate"), 1.0},        {QStringLiteral("MinimumRate"), 1.0},
      {QStringLiteral("MaximumRate"), 1.0}, {QStringLiteral("Position"), qlonglong{0}},
      {QStringLiteral("CanGoNext"), false}, {QStringLiteral("CanGoPrevious"), false},
      {QStringLiteral("CanSeek"), false},   {QStringLiteral("CanControl"), true},
  };
  properties.insert(fixed);
  return properties;
}

QVariantMap RootProperties(const PlayerIdentity& identity) {
  return {
      {QStringLiteral("Identity"), ToQString(identity.identity)},
      {QStringLiteral("DesktopEntry"), ToQString(identity.desktop_entry)},
      {QStringLiteral("CanQuit"), true},
      {QStringLiteral("CanRaise"), true},
      {QStringLiteral("HasTrackList"), false},
      {QStringLiteral("SupportedUriSchemes"), QStringList()},
      {QStringLiteral("SupportedMimeTypes"), QStringList()},
  };
}

const char kIntrospection[] = R"(
  <interface name="org.mpris.MediaPlayer2">
    <method name="Raise"/>
    <method name="Quit"/>
    <property name="CanQuit" type="b" access="read"/>
    <property name="CanRaise" type="b" access="read"/>
    <property name="HasTrackList" type="b" access="read"/>
    <property name="Identity" type="s" access="read"/>
    <property name="DesktopEntry" type="s" access="read"/>
    <property name="SupportedUriSchemes" type="as" access="read"/>
    <property name="SupportedMimeTypes" type="as" access="read"/>
  </interface>
  <interface name="org.mpris.MediaPlayer2.Player">
    <method name="Next"/>
    <method name="Previous"/>
    <method name="Pause"/>
    <method name="PlayPause"/>
    <method name="Stop"/>
    <method name="Play"/>
    <method name="Seek"><arg direction="in" type="x" name="Offset"/></method>
    <method name="SetPosition">
      <arg direction="in" type="o" name="TrackId"/><arg direction="in" type="x" name="Position"/>
    </method>
    <method name="OpenUri"><arg direction="in" type="s" name="Uri"/></method>
    <signal name="Seeked"><arg type="x" name="Position"/></signal>
    <property name="PlaybackStatus" type="s" access="read"/>
    <property name="Rate" type="d" access="read"/>
    <property name="Metadata" type="a{sv}" access="read"/>
    <property name="Volume" type="d" access="readwrite"/>
    <property name="Position" type="x" access="read"/>
    <property name="MinimumRate" type="d" access="read"/>
    <property name="MaximumRate" type="d" access="read"/>
    <property name="CanGoNext" type="b" access="read"/>
    <property name="CanGoPrevious" type="b" access="read"/>
    <property name="CanPlay" type="b" access="read"/>
    <property name="CanPause" type="b" access="read"/>
    <property name="CanSeek" type="b" access="read"/>
    <property name="CanControl" type="b" access="read"/>
  </interface>
)";

const QString kErrorPrefix = QStringLiteral("org.freedesktop.DBus.Error.");

// The methods of each of the player's interfaces.
const QStringList kRootMethods = {QStringLiteral("Raise"), QStringLiteral("Quit")};
const QStringList kPlayerMethods = {
    QStringLiteral("Next"),      QStringLiteral("Previous"),    QStringLiteral("Pause"),
    QStringLiteral("PlayPause"), QStringLiteral("Stop"),        QStringLiteral("Play"),
    QStringLiteral("Seek"),      QStringLiteral("SetPosition"), QStringLiteral("OpenUri")};

// The requests that start or stop the sounds. A burst of them (a media key
// held down, a script) is merged into the one that gives the same end: each
// is applied to what was asked before, not to what plays.
enum class Request { kNone, kPlay, kPause, kStop, kPlayPause };

Request Merged(Request before, Request next) {
  if (next != Request::kPlayPause) return next;
  switch (before) {
    case Request::kNone:
      return Request::kPlayPause;
    case Request::kPlayPause:
      return Request::kNone;  // toggled twice
    case Request::kPlay:
      return Request::kPause;
    case Request::kPause:
    case Request::kStop:
      return Request::kPlay;
  }
  return next;
}

}  // namespace

// The object at /org/mpris/MediaPlayer2, answering every message itself, so
// that no meta-object compiler is needed.
class MediaPlayerService::Object final : public QDBusVirtualObject {
 public:
  Object(PlayerIdentity identity, PlayerRequests requests)
      : identity_(identity),
        requests_(std::move(requests)),
        bus_name_(QStringLiteral("org.mpris.MediaPlayer2.") + ToQString(identity.bus_suffix)),
        track_{.artist = ToQString(identity.identity),
               .art_url = InstalledIconUrl(identity.icon_name)} {
    ProbeBus(BusKind::kSession, this, [this](bool answered) {
      if (answered) GoOnTheBus();
    });
  }

  ~Object() override {
    if (!on_the_bus_) return;
    bus_.unregisterService(bus_name_);
    bus_.unregisterObject(kObjectPath);
  }

  void Show(const PlayerState& state) {
    if (state == state_) return;
    state_ = state;
    if (!on_the_bus_) return;
    QDBusMessage changed = QDBusMessage::createSignal(kObjectPath, kPropertiesInterface,
                                                      QStringLiteral("PropertiesChanged"));
    changed << kPlayerInterface << ChangingPlayerProperties(state_, track_) << QStringList();
    bus_.send(changed);
  }

  QString introspect(const QString&) const override { return QString::fromLatin1(kIntrospection); }

  bool handleMessage(const QDBusMessage& message, const QDBusConnection& connection) override {
    const QString& interface = message.interface();
    if (interface == kPropertiesInterface) return AnswerProperties(message, connection);
    const QString& method = message.member();
    // Introspection is Qt's to answer, from introspect().
    if (interface == kIntrospectableInterface ||
        (interface.isEmpty() && method == QLatin1String("Introspect")))
      return false;
    // A call may leave out its interface; then any of the player's methods of
    // that name is meant.
    const bool known_interface =
        interface.isEmpty() || interface == kRootInterface || interface == kPlayerInterface;
    if (!known_interface) return Refuse(message, connection, "UnknownInterface", interface);
    const bool on_root = interface != kPlayerInterface && kRootMethods.contains(method);
    const bool on_player = interface != kRootInterface && kPlayerMethods.contains(method);
    if (!on_root && !on_player) return Refuse(message, connection, "UnknownMethod", method);
    connection.send(message.createReply());
    // Handled after the answer, from the event loop: a PLAY may take a while.
    if (method == QLatin1String("Quit")) {
      QMetaObject::invokeMethod(this, requests_.quit, Qt::QueuedConnection);
    } else if (method == QLatin1String("Raise")) {
      QMetaObject::invokeMethod(this, requests_.raise, Qt::QueuedConnection);
    } else {
      Ask(RequestNamed(method));
    }
    return true;
  }

 private:
  void GoOnTheBus() {
    bus_ = QDBusConnection::sessionBus();
    on_the_bus_ = bus_.isConnected() && bus_.registerVirtualObject(kObjectPath, this) &&
                  bus_.registerService(bus_name_);
  }

  // The request a method makes; none for those that do nothing here (Next,
  // Seek, ...).
  static Request RequestNamed(const QString& method) {
    if (method == QLatin1String("Play")) return Request::kPlay;
    if (method == QLatin1String("Pause")) return Request::kPause;
    if (method == QLatin1String("PlayPause")) return Request::kPlayPause;
    if (method == QLatin1String("Stop")) return Request::kStop;
    return Request::kNone;
  }

  // Merges the request into the one waiting, and has it handled from the
  // event loop: requests that come while one is being handled (a PLAY makes
  // every sound afresh) wait together and are handled as one.
  void Ask(Request request) {
    if (request == Request::kNone) return;
    waiting_ = Merged(waiting_, request);
    if (std::exchange(settling_, true)) return;
    QMetaObject::invokeMethod(
        this, [this] { Settle(); }, Qt::QueuedConnection);
  }

  void Settle() {
    settling_ = false;
    switch (std::exchange(waiting_, Request::kNone)) {
      case Request::kNone:
        return;
      case Request::kPlay:
        return requests_.play();
      case Request::kPause:
        return requests_.pause();
      case Request::kStop:
        return requests_.stop();
      case Request::kPlayPause:
        return requests_.play_pause();
    }
  }

  // Answers with the D-Bus error `name` (UnknownMethod, InvalidArgs, ...),
  // naming `what` was wrong.
  static bool Refuse(const QDBusMessage& message, const QDBusConnection& connection,
                     const char* name, const QString& what) {
    connection.send(message.createErrorReply(kErrorPrefix + QLatin1String(name),
                                             QLatin1String(name) + QStringLiteral(": ") + what));
    return true;
  }

  QVariantMap PropertiesOf(const QString& interface) const {
    if (interface == kRootInterface) return RootProperties(identity_);
    if (interface == kPlayerInterface) return PlayerProperties(state_, track_);
    return {};
  }

  // Get, GetAll and Set as D-Bus defines them: an unknown interface or
  // property is an error, and every property but Volume is read-only (the
  // rows' own sliders set the rates).
  bool AnswerProperties(const QDBusMessage& message, const QDBusConnection& connection) {
    const QList<QVariant> arguments = message.arguments();
    const QString& method = message.member();
    const bool get_all = method == QLatin1String("GetAll");
    const int argument_count = get_all ? 1 : method == QLatin1String("Get") ? 2 : 3;
    if (!get_all && method != QLatin1String("Get") && method != QLatin1String("Set"))
      return Refuse(message, connection, "UnknownMethod", method);
    if (arguments.size() != argument_count)
      return Refuse(message, connection, "InvalidArgs", QStringLiteral("wrong arguments"));
    const QString interface = arguments.value(0).toString();
    if (interface != kRootInterface && interface != kPlayerInterface)
      return Refuse(message, connection, "UnknownInterface", interface);
    const QVariantMap properties = PropertiesOf(interface);
    if (get_all) {
      connection.send(message.createReply(QVariant(properties)));
      return true;
    }
    const QString name = arguments.value(1).toString();
    if (!properties.contains(name)) return Refuse(message, connection, "UnknownProperty", name);
    if (method == QLatin1String("Set")) {
      if (interface != kPlayerInterface || name != QLatin1String("Volume"))
        return Refuse(message, connection, "PropertyReadOnly", name);
      return SetVolume(message, connection, arguments.value(2));
    }
    connection.send(message.createReply(QVariant::fromValue(QDBusVariant(properties.value(name)))));
    return true;
  }

  // Volume as MPRIS sets it: a number, where one below 0 means 0 (and one
  // above 1 is the loudest there is); anything else is refused.
  bool SetVolume(const QDBusMessage& message, const QDBusConnection& connection,
                 const QVariant& value) {
    const QVariant volume = value.value<QDBusVariant>().variant();
    if (volume.typeId() != QMetaType::Double || std::isnan(volume.toDouble()))
      return Refuse(message, connection, "InvalidArgs", QStringLiteral("Volume takes a number"));
    connection.send(message.createReply());
    requests_.set_volume(std::clamp(volume.toDouble(), 0.0, 1.0));
    return true;
  }

  PlayerIdentity identity_;
  PlayerRequests requests_;
  // Until the session bus has answered, a connection to nothing.
  QDBusConnection bus_{QStringLiteral("lullbrook-no-bus")};
  QString bus_name_;
  Track track_;
  bool on_the_bus_ = false;
  PlayerState state_;
  // The request waiting to be handled, merged from those that came since the
  // last was handled, and whether its handling is on its way.
  Request waiting_ = Request::kNone;
  bool settling_ = false;
};

MediaPlayerService::MediaPlayerService(PlayerIdentity identity, PlayerRequests requests)
    : object_(std::make_unique<Object>(identity, std::move(requests))) {}

MediaPlayerService::~MediaPlayerService() = default;

void MediaPlayerService::Show(const PlayerState& state) { object_->Show(state); }

}  // namespace lullbrook
