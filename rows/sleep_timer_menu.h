#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "platform/local_time.h"
#include "rows/sleep_timer.h"
#include "ui/handles.h"
#include "ui/toolkit.h"

namespace lullbrook {

class SoundRows;

// The sleep timer, offered in a control's context menu ("Stop sounds in 15
// minutes" ... "Cancel sleep timer", the running choice checked); while the
// timer runs, a sign beside the control and the control's description say
// when the sounds stop.
class SleepTimerMenu {
 public:
  // `control` carries the menu: the clock's text in the main window; `sign`
  // is a static text shown only while a timer runs: "Sounds stop at 07:32".
  SleepTimerMenu(Toolkit& toolkit, SoundRows& rows, LocalTime& local_time,
                 BootClock& boot_clock, ControlId control, ControlId sign);
  SleepTimerMenu(const SleepTimerMenu&) = delete;
  SleepTimerMenu& operator=(const SleepTimerMenu&) = delete;

  // Runs on each clock tick with its reading.
  void SleepTick(const TimeOfDay& now);
  // Says when the sounds stop on the sign and in the control's description,
  // if that changed.
  void ShowDeadline();
  // "07:32", the hour and minute the sounds stop at, while a timer runs;
  // empty otherwise.
  std::string DeadlineText() const;

 private:
  std::vector<MenuEntry> Entries() const;
  void Chosen(int32_t index);

  Toolkit& toolkit_;
  LocalTime& local_time_;
  ControlId control_;
  ControlId sign_;
  SleepTimer sleep_timer_;
  // The length last chosen; checked in the menu while its timer runs.
  int32_t chosen_minutes_ = 0;
  std::optional<TimeOfDay> deadline_shown_;
};

}  // namespace lullbrook
