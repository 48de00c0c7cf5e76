/*
 * Turns the alarm's state into desktop signals. Follow, run whenever the program checks on the
 * alarm, raises and flags the window the first time ringing is seen. It then shows the
 * notification that NotificationFor picks. A notification's buttons lead back to ActionInvoked,
 * which acts on the alarm and runs `handled` so the program can call Follow again. AskToKeepAlarm
 * builds the closing question from the same state.
 */
#include "app/alarm_alerts.h"

#include <array>
#include <string>
#include <string_view>

#include "desktop/identity.h"

namespace lullbrook {
namespace {

constexpr std::string_view kStopKey = "stop";
constexpr std::string_view kSnoozeKey = "snooze";

const std::string kWindowlessBody =
    std::string(kApplicationName) + " runs on without its window until the alarm has rung.";

// When the alarm rings, as the box says it.
std::string WhenItRings(const AlarmClock& alarm) {
  // Off, Set and TargetPassed fall through to the time the alarm was set for. Snoozed uses
  // DueText, which then holds the snooze's end instead.
  switch (alarm.state()) {
    case AlarmState::kRinging:
      return "The alarm is ringing.";
    case AlarmState::kSnoozed:
      return "The alarm rings again at " + alarm.DueText() + ".";
    case AlarmState::kOff:
    case AlarmState::kSet:
    case AlarmState::kTargetPassed:
      break;
  }
  return "The alarm is set for " + alarm.SetForText() + ".";
}

}  // namespace

AlarmAlerts::AlarmAlerts(Toolkit& toolkit, AlarmClock& alarm, WindowId main_window, Buses buses,
                         std::function<void()> handled)
    : toolkit_(toolkit), alarm_(alarm), main_window_(main_window), handled_(std::move(handled)) {
  // Without the buses notifications_ stays null, and Follow checks for that before showing
  // anything.
  if (buses == Buses::kNone) return;
  notifications_ = std::make_unique<Notifications>(
      kApplicationName, kApplicationId, [this](std::string_view key) { ActionInvoked(key); });
}

void AlarmAlerts::Follow(bool windowless) {
  const AlarmState now = alarm_.state();
  // The state is compared with followed_, the state at the previous Follow, so the window is shown
  // and attention asked once per ring, not on every call.
  if (now == AlarmState::kRinging && followed_ != AlarmState::kRinging) {
    // Where no notification or media key reaches the program, the window is
    // the one place left to silence the alarm from.
    if (windowless) toolkit_.ShowWindow(main_window_, true);
    toolkit_.AskForAttention(main_window_);
  }
  followed_ = now;
  // This runs on every Follow. When Off, or Set with the window open, the notification passed has
  // no summary.
  if (notifications_) notifications_->Show(NotificationFor(windowless));
}

Notification AlarmAlerts::NotificationFor(bool windowless) const {
  switch (alarm_.state()) {
    case AlarmState::kRinging:
      return {.summary = "Alarm",
              .body = "The alarm was due at " + alarm_.DueText() + ".",
              .actions = {{std::string(kStopKey), "Stop"},
                          {std::string(kSnoozeKey),
                           "Snooze " + std::to_string(kSnoozeMinutes) + " minutes"}},
              .urgency = NotificationUrgency::kCritical};
    case AlarmState::kSnoozed:
      return {.summary = "Alarm snoozed",
              .body = "The alarm rings again at " + alarm_.DueText() + ".",
              .actions = {{std::string(kStopKey), "Stop"}}};
    case AlarmState::kSet:
    case AlarmState::kTargetPassed:
      // A set alarm whose window is still open needs no notification, so it breaks out to the
      // empty one.
      if (!windowless) break;
      return {.summary = "Alarm set for " + alarm_.SetForText(),
              .body = kWindowlessBody,
              .actions = {{std::string(kStopKey), "Switch Off"}}};
    case AlarmState::kOff:
      break;
  }
  return {};
}

void AlarmAlerts::ActionInvoked(std::string_view key) {
  // Stop acts only while the alarm is on. Snooze is passed through because Snooze itself ignores
  // every state except ringing.
  if (key == kStopKey && alarm_.IsOn()) alarm_.SwitchOff();
  if (key == kSnoozeKey) alarm_.Snooze();
  handled_();
}

KeepAlarmAnswer AskToKeepAlarm(Toolkit& toolkit, const AlarmClock& alarm) {
  // In the order of KeepAlarmAnswer.
  constexpr std::array<std::string_view, 3> kButtons = {"&Keep Alarm", "&Quit", "Cancel"};
  const std::string text = WhenItRings(alarm) + "\n\nKeep " + std::string(kApplicationName) +
                           " running without its window until the alarm has rung? Quitting "
                           "switches the alarm off.";
  return static_cast<KeepAlarmAnswer>(toolkit.AskQuestion(
      "Keep the alarm?", text, kButtons, static_cast<int32_t>(KeepAlarmAnswer::kCancel)));
}

}  // namespace lullbrook
