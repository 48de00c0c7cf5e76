#pragma once

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <optional>

#include "alarm/alarm_clock.h"
#include "alarm/clock_display.h"
#include "app/alarm_alerts.h"
#include "app/keep_awake.h"
#include "app/kept_settings.h"
#include "app/media_keys.h"
#include "audio/audio_output.h"
#include "help/help_window.h"
#include "platform/boot_clock.h"
#include "platform/local_time.h"
#include "rows/master_volume_control.h"
#include "rows/sleep_timer_menu.h"
#include "rows/sound_rows.h"
#include "synth/sound_recipe.h"
#include "ui/toolkit.h"

namespace lullbrook {

// The program's spine: start-up, the one event loop that hands every event
// to the subsystem that owns it, and the end.
class Program {
 public:
  // What the program reaches outside itself. The program uses the machine's;
  // tests put a loopback mixer (or no sound at all), a recorder of web
  // addresses and a clock of their own in their place.
  struct Dependencies {
    // Opens the audio output; null when no sound can be played.
    std::function<std::unique_ptr<AudioOutput>()> open_audio;
    HelpWindow::AddressOpener open_address;
    LocalTime* local_time = &LocalTime::Machine();
    // The time that passes, asleep included, which the sleep timer measures.
    BootClock* boot_clock = &BootClock::Machine();
    // The desktop's session and system buses, or none.
    Buses buses = Buses::kNone;
    // Where the alarm and the rows are kept across restarts (and whether
    // the login starts the program while an alarm is set); nothing keeps
    // nothing.
    std::optional<std::filesystem::path> kept_file = std::nullopt;
    // Started without a window (kBackgroundOption), which shows once asked
    // for; with no alarm set after start-up, the program ends at once.
    bool background = false;

    static Dependencies Machine();
  };

  Program(Toolkit& toolkit, Dependencies dependencies);
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  // Start-up, the event loop, the end. The exit code, always 0.
  int Run();

  // The start-up steps. False when the program is to end without entering
  // the loop: MainWindow could not be opened (nothing shown), or no sound can
  // be played (after the "Error" box has been dismissed).
  bool StartUp();
  // Waits for the next event and routes it. False once the user has asked to
  // close MainWindow.
  bool HandleNextEvent();
  // Routes one event to the subsystem that owns it; every event the loop
  // does not route is ignored. False once the user has asked to close
  // MainWindow.
  bool HandleEvent(const ToolkitEvent& event);
  // Ends the program at the next turn of the event loop without asking, as
  // the session's end and the media player's Quit do; a box up is dismissed.
  void RequestEnd();
  void RunEventLoop();
  // Silences and frees every sound, then releases every window, control,
  // picture and font.
  void End();
  // Silences and frees every sound at once and leaves the windows as they
  // are: for an end that cannot wait for the event loop.
  void Silence();
  // Shows MainWindow and brings it to the front: a second launch, and the
  // media player's Raise.
  void ShowMainWindow();

  AudioOutput* audio() const { return audio_.get(); }
  const SoundRows* rows() const { return rows_.get(); }
  KeepAwake* keep_awake() const { return keep_awake_.get(); }
  MediaKeys* media_keys() const { return media_keys_.get(); }
  AlarmClock* alarm() const { return alarm_.get(); }
  AlarmAlerts* alarm_alerts() const { return alarm_alerts_.get(); }
  // Whether the program runs on without its window until the alarm has rung.
  bool windowless() const { return windowless_; }

 private:
  void RouteControlEvent(ControlId control);
  void RouteCloseRequest(WindowId window);
  void RouteTimerEvent(TimerId timer);
  void RouteMediaKey(MediaKey key);
  // The main window's close box or Ctrl+Q: with the alarm on, the user is
  // asked whether to keep it.
  void CloseMainWindow();
  // The window goes and the rows stop, as on every close, but the program
  // runs on until the alarm is off.
  void KeepRunningForAlarm();
  // After every event handled, and every change of the master volume: the
  // master volume's words, the kept settings, the block on suspend, the media
  // player on the bus, the alarm's notifications and the sleep timer's sign
  // follow the rows and the alarm; without its window, the program ends once
  // the alarm is off.
  void Follow();
  // The rows' choices and the alarm from the kept settings, before the first
  // tick; false when the program started without a window has no alarm to
  // wait for.
  bool RestoreKeptSettings();
  // The settings as the controls and the alarm now hold them.
  KeptSettings Kept() const;

  Toolkit& toolkit_;
  Dependencies dependencies_;
  HelpWindow help_;
  std::unique_ptr<AudioOutput> audio_;
  NoiseSource noise_;
  std::unique_ptr<SoundRows> rows_;
  std::unique_ptr<MasterVolumeControl> master_volume_;
  std::unique_ptr<AlarmClock> alarm_;
  std::unique_ptr<ClockDisplay> clock_;
  std::unique_ptr<SleepTimerMenu> sleep_timer_menu_;
  std::unique_ptr<KeepAwake> keep_awake_;
  std::unique_ptr<MediaKeys> media_keys_;
  std::unique_ptr<SettingsKeeper> keeper_;
  std::unique_ptr<AlarmAlerts> alarm_alerts_;
  bool quit_requested_ = false;
  // The session ends, or the media player was asked to quit.
  bool ending_ = false;
  bool windowless_ = false;
};

}  // namespace lullbrook
