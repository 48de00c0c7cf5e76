#pragma once

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "alarm/alarm_clock.h"
#include "platform/handles.h"
#include "platform/local_time.h"
#include "platform/media_player_service.h"
#include "platform/suspend_inhibitor.h"
#include "platform/toolkit.h"
#include "rows/sleep_timer.h"
#include "rows/sound_rows.h"

namespace lullbrook {

// What the program does for the night and the morning beyond its controls:
// it keeps the computer from suspending while a row plays or the alarm is on,
// answers the desktop's media keys as a media player on the session bus, and
// runs the sleep timer from the clock's menu.
class NightServices {
 public:
  // What it reaches: the desktop's buses, or none (tests of the window alone).
  enum class Buses { kNone, kDesktop };

  // `clock_text` carries the sleep timer's menu and says when the sounds
  // stop; `main_window` is closed by the player's Quit.
  NightServices(Toolkit& toolkit, SoundRows& rows, const AlarmClock& alarm, LocalTime& local_time,
                ControlId clock_text, WindowId main_window, Buses buses);
  NightServices(const NightServices&) = delete;
  NightServices& operator=(const NightServices&) = delete;

  // Runs after every event the program handles: holds or lets go of the block
  // on suspend, and tells the bus what plays, as the rows and the alarm now
  // stand.
  void Follow();
  // Runs on each clock tick with its reading.
  void SleepTick(const TimeOfDay& now);

  // Why the computer is kept awake ("Playing sounds", "Alarm set for
  // 06:30"), empty when it need not be.
  std::string KeepAwakeReason() const;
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
  void SleepMenuChosen(int32_t index);
  void ShowSleepDeadline();

  Toolkit& toolkit_;
  SoundRows& rows_;
  const AlarmClock& alarm_;
  LocalTime& local_time_;
  ControlId clock_text_;
  SleepTimer sleep_timer_;
  // The rows a Pause stopped, to be played again by Play.
  std::array<bool, kRowCount> paused_{};
  std::string paused_title_;
  std::optional<TimeOfDay> deadline_shown_;
  std::unique_ptr<SuspendInhibitor> inhibitor_;
  std::unique_ptr<MediaPlayerService> player_;
};

}  // namespace lullbrook
