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
#include <utility>

#include "desktop/bus_probe.h"

namespace lullbrook {
namespace {

const QString kObjectPath = QStringLiteral("/org/mpris/MediaPlayer2");
const QString kRootInterface = QStringLiteral("org.mpris.MediaPlayer2");
const QString kPlayerInterface = QStringLiteral("org.mpris.MediaPlayer2.Player");
const QString kPropertiesInterface = QStringLiteral("org.freedesktop.DBus.Properties");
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
  };
}

QVariantMap PlayerProperties(const PlayerState& state, const Track& track) {
  QVariantMap properties = ChangingPlayerProperties(state, track);
  // One rate, a fixed volume, no position: the rows' own sliders set those.
  const QVariantMap fixed = {
      {QStringLiteral("Rate"), 1.0},
      {QStringLiteral("MinimumRate"), 1.0},
      {QStringLiteral("MaximumRate"), 1.0},
      {QStringLiteral("Volume"), 1.0},
      {QStringLiteral("Position"), qlonglong{0}},
      {QStringLiteral("CanGoNext"), false},
      {QStringLiteral("CanGoPrevious"), false},
      {QStringLiteral("CanSeek"), false},
      {QStringLiteral("CanControl"), true},
  };
  properties.insert(fixed);
  return properties;
}

QVariantMap RootProperties(const PlayerIdentity& identity) {
  return {
      {QStringLiteral("Identity"), ToQString(identity.identity)},
      {QStringLiteral("DesktopEntry"), ToQString(identity.desktop_entry)},
      {QStringLiteral("CanQuit"), true},
      {QStringLiteral("CanRaise"), false},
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
    <property name="Rate" type="d" access="readwrite"/>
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
    const std::function<void()>* request = RequestFor(message.member());
    if (request == nullptr) return false;
    connection.send(message.createReply());
    // Handled after the answer, from the event loop: a PLAY may take a while.
    if (*request) QMetaObject::invokeMethod(this, *request, Qt::QueuedConnection);
    return true;
  }

 private:
  void GoOnTheBus() {
    bus_ = QDBusConnection::sessionBus();
    on_the_bus_ = bus_.isConnected() && bus_.registerVirtualObject(kObjectPath, this) &&
                  bus_.registerService(bus_name_);
  }

  // The handler of a method the player takes; null for an unknown method.
  // Methods that do nothing here (Next, Seek, Raise, ...) have empty handlers.
  const std::function<void()>* RequestFor(const QString& method) const {
    static const std::function<void()> kNothing;
    if (method == QLatin1String("Play")) return &requests_.play;
    if (method == QLatin1String("Pause")) return &requests_.pause;
    if (method == QLatin1String("PlayPause")) return &requests_.play_pause;
    if (method == QLatin1String("Stop")) return &requests_.stop;
    if (method == QLatin1String("Quit")) return &requests_.quit;
    for (const char* ignored : {"Raise", "Next", "Previous", "Seek", "SetPosition", "OpenUri"}) {
      if (method == QLatin1String(ignored)) return &kNothing;
    }
    return nullptr;
  }

  QVariantMap PropertiesOf(const QString& interface) const {
    if (interface == kRootInterface) return RootProperties(identity_);
    if (interface == kPlayerInterface) return PlayerProperties(state_, track_);
    return {};
  }

  bool AnswerProperties(const QDBusMessage& message, const QDBusConnection& connection) const {
    const QList<QVariant> arguments = message.arguments();
    const QVariantMap properties = PropertiesOf(arguments.value(0).toString());
    const QString& method = message.member();
    if (method == QLatin1String("GetAll")) {
      connection.send(message.createReply(QVariant(properties)));
    } else if (method == QLatin1String("Get") &&
               properties.contains(arguments.value(1).toString())) {
      const QVariant value = properties.value(arguments.value(1).toString());
      connection.send(message.createReply(QVariant::fromValue(QDBusVariant(value))));
    } else if (method == QLatin1String("Set")) {
      // Rate and Volume stay as they are: the rows' sliders own them.
      connection.send(message.createReply());
    } else {
      connection.send(
          message.createErrorReply(QStringLiteral("org.freedesktop.DBus.Error.InvalidArgs"),
                                   QStringLiteral("No such property")));
    }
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
};

MediaPlayerService::MediaPlayerService(PlayerIdentity identity, PlayerRequests requests)
    : object_(std::make_unique<Object>(identity, std::move(requests))) {}

MediaPlayerService::~MediaPlayerService() = default;

void MediaPlayerService::Show(const PlayerState& state) { object_->Show(state); }

}  // namespace lullbrook
