#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "alarm/alarm_clock.h"
#include "desktop/buses.h"
#include "desktop/media_player_service.h"
#include "rows/sleep_timer_menu.h"
#include "rows/sound_rows.h"

namespace lullbrook {

// Answers the desktop's media keys as a media player on the session bus, and
// tells the bus what plays, when the sleep timer stops it, and the master
// volume, which the player's Volume also sets. While the alarm rings, the
// player plays the alarm ("Alarm — 06:30"), and Stop, Pause or PlayPause
// silence it, leaving the rows as they are.
class MediaKeys {
 public:
  // `quit` runs for the player's Quit and `raise` for its Raise; `handled`
  // runs after each Play, Pause, Stop or change of Volume, for the program to
  // follow what changed.
  MediaKeys(SoundRows& rows, AlarmClock& alarm, const SleepTimerMenu& sleep_timer, Buses buses,
            std::function<void()> quit, std::function<void()> raise, std::function<void()> handled);
  MediaKeys(const MediaKeys&) = delete;
  MediaKeys& operator=(const MediaKeys&) = delete;

  // Tells the bus what plays, as the rows now stand; once a row plays again,
  // a Play has nothing left to bring back.
  void Follow();
  // Forgets the rows a Pause or Stop stopped, so that Play brings none back.
  void LetGoOfHeldRows() { held_ = {}; }

  // What the player on the bus shows.
  PlayerState Player() const;

  // The player's requests, as the media keys send them. Pause and Stop press
  // STOP on the playing rows and remember them, and the player shows Paused
  // or Stopped; Play presses PLAY on those rows again, after either, as a
  // player's Play after Stop starts its track again (every PLAY makes its
  // sound afresh, so there is no place in it to lose).
  void Play();
  void Pause();
  void PlayPause();
  void Stop();
  // The player's Volume: the rows' master volume.
  void SetVolume(double volume);

 private:
  // "Brown Noise, 440 Hz": the playing rows' sounds, top row first.
  std::string PlayingTitle() const;
  // The title with the sleep timer's time: "Brown Noise — stops at 07:32".
  std::string Titled(std::string title) const;
  bool AnyHeld() const;
  // Switches the ringing alarm off; false when it does not ring.
  bool SilenceRingingAlarm();
  // Presses STOP on the playing rows and remembers them for Play.
  void HoldPlayingRows();

  SoundRows& rows_;
  AlarmClock& alarm_;
  const SleepTimerMenu& sleep_timer_;
  std::function<void()> handled_;
  // The rows a Pause or Stop stopped, to be played again by Play, and what
  // the player shows meanwhile.
  std::array<bool, kRowCount> held_{};
  std::string held_title_;
  PlaybackStatus held_status_ = PlaybackStatus::kPaused;
  std::unique_ptr<MediaPlayerService> player_;  // null without the buses
};

}  // namespace lullbrook
