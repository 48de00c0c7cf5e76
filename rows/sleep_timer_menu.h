#pragma once

#include <cstdint>
#include <optional>

#include "platform/local_time.h"
#include "rows/sleep_timer.h"
#include "ui/handles.h"
#include "ui/toolkit.h"

namespace lullbrook {

class SoundRows;

// The sleep timer, offered in a control's context menu ("Stop sounds in 15
// minutes" ... "Cancel sleep timer"); the control's description says when the
// sounds stop while the timer runs.
class SleepTimerMenu {
 public:
  // `control` carries the menu: the clock's text in the main window.
  SleepTimerMenu(Toolkit& toolkit, SoundRows& rows, LocalTime& local_time, ControlId control);
  SleepTimerMenu(const SleepTimerMenu&) = delete;
  SleepTimerMenu& operator=(const SleepTimerMenu&) = delete;

  // Runs on each clock tick with its reading.
  void SleepTick(const TimeOfDay& now);
  // Says when the sounds stop in the control's description, if that changed.
  void ShowDeadline();

 private:
  void Chosen(int32_t index);

  Toolkit& toolkit_;
  LocalTime& local_time_;
  ControlId control_;
  SleepTimer sleep_timer_;
  std::optional<TimeOfDay> deadline_shown_;
};

}  // namespace lullbrook
