#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace lullbrook {

// What the player on the bus says it is doing.
enum class PlaybackStatus { kPlaying, kPaused, kStopped };

// What the player can be asked at the moment, and what it plays.
struct PlayerState {
  PlaybackStatus status = PlaybackStatus::kStopped;
  // Names what plays, or what a Play would play again; empty when nothing.
  std::string title;
  bool can_play = false;
  bool can_pause = false;
  // The master volume of the sounds, 0 to 1.
  double volume = 1.0;

  friend bool operator==(const PlayerState&, const PlayerState&) = default;
};

// The requests the desktop's media keys and player applets send.
struct PlayerRequests {
  std::function<void()> play;
  std::function<void()> pause;
  std::function<void()> play_pause;
  std::function<void()> stop;
  std::function<void()> quit;
  // A volume of 0 to 1 set through the Volume property (one below 0 comes as
  // 0, one above 1 as 1).
  std::function<void(double volume)> set_volume;
  // Shows the program's window and brings it to the front.
  std::function<void()> raise;
};

// Names of the player on the bus; the texts must outlive the service.
struct PlayerIdentity {
  // The last part of the bus name org.mpris.MediaPlayer2.<bus_suffix>.
  std::string_view bus_suffix;
  // The name people read: "Lullbrook Compact".
  std::string_view identity;
  // The desktop entry's name without ".desktop".
  std::string_view desktop_entry;
  // The name of the icon the package installs in the hicolor theme; the
  // player's art (mpris:artUrl) is that icon's file.
  std::string_view icon_name;
};

// A media player on the session bus as MPRIS defines one
// (org.mpris.MediaPlayer2 and org.mpris.MediaPlayer2.Player at
// /org/mpris/MediaPlayer2), which is what the desktop's media keys reach.
// While there is a title, the metadata names it, the program's identity as
// its artist and the installed icon as its art, so an applet shows more than
// "Unknown artist" and a generic picture.
// Requests are answered at once, then handed to their handler from the Qt
// event loop, on the program's one thread; Play, Pause, Stop and PlayPause
// that come while one is handled wait together and are handed over as the
// one request that gives the same end (two PlayPause give none), so a burst
// of them costs one PLAY at most. Methods are answered on their own
// interfaces only (or with none named), Volume is the one property that may
// be set (to a number; it is handed over at once), and anything else gets the
// error D-Bus itself names for the case (UnknownInterface, UnknownMethod,
// UnknownProperty, PropertyReadOnly, InvalidArgs). Without a session bus, or with its name taken,
// the service is simply not there.
class MediaPlayerService {
 public:
  MediaPlayerService(PlayerIdentity identity, PlayerRequests requests);
  ~MediaPlayerService();  // leaves the bus
  MediaPlayerService(const MediaPlayerService&) = delete;
  MediaPlayerService& operator=(const MediaPlayerService&) = delete;

  // Tells the bus what changed since the last call (PropertiesChanged); a
  // state that did not change sends nothing.
  void Show(const PlayerState& state);

 private:
  class Object;
  std::unique_ptr<Object> object_;
};

}  // namespace lullbrook
