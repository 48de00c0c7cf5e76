#pragma once

#include <functional>
#include <memory>

#include "alarm/alarm_clock.h"
#include "desktop/buses.h"
#include "desktop/notifications.h"
#include "ui/handles.h"
#include "ui/toolkit.h"

namespace lullbrook {

// What the alarm tells the desktop, so that it can be heard of and silenced
// from anywhere: while it rings, a critical notification that says when it
// was due and offers "Stop" and "Snooze 10 minutes", and the main window's
// urgency hint; while it is snoozed, a notification that says when it rings
// again; while the program runs without its window, a notification that
// says so, and the window back when the alarm rings. Without the buses there
// are no notifications; the window and its hint remain.
class AlarmAlerts {
 public:
  // `main_window` is the window whose urgency hint a ring sets. `handled`
  // runs after a notification's action, for the program to follow what
  // changed.
  AlarmAlerts(Toolkit& toolkit, AlarmClock& alarm, WindowId main_window, Buses buses,
              std::function<void()> handled);
  AlarmAlerts(const AlarmAlerts&) = delete;
  AlarmAlerts& operator=(const AlarmAlerts&) = delete;

  // Shows what the alarm's state calls for; `windowless` tells whether the
  // program runs on without its window for the alarm.
  void Follow(bool windowless);

  // The notification the alarm's state calls for; one without a summary
  // when none.
  Notification NotificationFor(bool windowless) const;

 private:
  // The user's choice on a notification: "stop" switches the alarm off,
  // "snooze" snoozes it.
  void ActionInvoked(std::string_view key);

  Toolkit& toolkit_;
  AlarmClock& alarm_;
  WindowId main_window_;
  std::function<void()> handled_;
  AlarmState followed_ = AlarmState::kOff;
  std::unique_ptr<Notifications> notifications_;  // null without the buses
};

// Asked when the main window is to close while the alarm is on: keep the
// program running without its window, quit, or go back to the window.
enum class KeepAlarmAnswer { kKeep, kQuit, kCancel };

// The box that says when the alarm rings and offers to keep the program
// running without its window until then.
KeepAlarmAnswer AskToKeepAlarm(Toolkit& toolkit, const AlarmClock& alarm);

}  // namespace lullbrook
