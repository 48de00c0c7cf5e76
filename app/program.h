#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "alarm/alarm_clock.h"
#include "alarm/clock_display.h"
#include "app/night_services.h"
#include "audio/audio_output.h"
#include "help/help_window.h"
#include "platform/local_time.h"
#include "platform/toolkit.h"
#include "rows/sound_rows.h"
#include "synth/sound_recipe.h"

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
    // The desktop's session and system buses, or none.
    NightServices::Buses buses = NightServices::Buses::kNone;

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
  void RunEventLoop();
  // Silences and frees every sound, then releases every window, control,
  // picture and font.
  void End();
  // Silences and frees every sound at once and leaves the windows as they
  // are: for an end that cannot wait for the event loop.
  void Silence();

  AudioOutput* audio() const { return audio_.get(); }
  const SoundRows* rows() const { return rows_.get(); }
  NightServices* night_services() const { return night_.get(); }

 private:
  void RouteControlEvent(ControlId control);
  void RouteCloseRequest(WindowId window);
  void RouteTimerEvent(TimerId timer);

  Toolkit& toolkit_;
  Dependencies dependencies_;
  HelpWindow help_;
  std::unique_ptr<AudioOutput> audio_;
  NoiseSource noise_;
  std::unique_ptr<SoundRows> rows_;
  std::unique_ptr<AlarmClock> alarm_;
  std::unique_ptr<ClockDisplay> clock_;
  std::unique_ptr<NightServices> night_;
  bool quit_requested_ = false;
};

}  // namespace lullbrook
