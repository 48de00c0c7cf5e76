#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "desktop/buses.h"
#include "desktop/media_player_service.h"
#include "rows/sound_rows.h"
#include "ui/handles.h"
#include "ui/toolkit.h"

namespace lullbrook {

// Answers the desktop's media keys as a media player on the session bus, and
// tells the bus what plays.
class MediaKeys {
 public:
  // `main_window` is closed by the player's Quit; `handled` runs after each
  // Play or Pause, for the program to follow what changed.
  MediaKeys(Toolkit& toolkit, SoundRows& rows, WindowId main_window, Buses buses,
            std::function<void()> handled);
  MediaKeys(const MediaKeys&) = delete;
  MediaKeys& operator=(const MediaKeys&) = delete;

  // Tells the bus what plays, as the rows now stand; once a row plays again,
  // a Play has nothing left to bring back.
  void Follow();

  // What the player on the bus shows.
  PlayerState Player() const;

  // The player's requests, as the media keys send them. Pause (and Stop)
  // presses STOP on the playing rows and remembers them; Play presses PLAY on
  // those rows again.
  void Play();
  void Pause();
  void PlayPause();

 private:
  // "Brown Noise, 440 Hz": the playing rows' sounds, top row first.
  std::string PlayingTitle() const;
  bool AnyPaused() const;

  SoundRows& rows_;
  std::function<void()> handled_;
  // The rows a Pause stopped, to be played again by Play.
  std::array<bool, kRowCount> paused_{};
  std::string paused_title_;
  std::unique_ptr<MediaPlayerService> player_;  // null without the buses
};

}  // namespace lullbrook
