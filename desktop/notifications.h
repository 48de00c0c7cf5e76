#pragma once

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace lullbrook {

// One choice a notification offers: the key it is reported by, and the
// label the desktop shows on its button.
struct NotificationAction {
  std::string key;
  std::string label;

  friend bool operator==(const NotificationAction&, const NotificationAction&) = default;
};

// How urgent the desktop takes a notification to be. A critical one stays
// until the user answers it.
enum class NotificationUrgency { kNormal, kCritical };

struct Notification {
  // The headline; a notification without one is none.
  std::string summary;
  std::string body;
  std::vector<NotificationAction> actions;
  NotificationUrgency urgency = NotificationUrgency::kNormal;

  friend bool operator==(const Notification&, const Notification&) = default;
};

// The program's one notification at a time, through the desktop's
// notification daemon (org.freedesktop.Notifications on the session bus):
// each new notification takes the place of the one shown. Every call returns
// at once: the calls go out once the session bus has answered a greeting
// (desktop/bus_probe.h), no answer is waited for, and a daemon that has not
// answered within a short bound is taken as missing. Without a session bus
// or a daemon nothing is shown, and nothing else changes.
class Notifications {
 public:
  // `app_name` is the program's name as the desktop shows it, `desktop_entry`
  // the name of its desktop entry and icon. `invoked` runs from the event
  // loop, with the key of the action the user chose on the notification
  // shown.
  Notifications(std::string_view app_name, std::string_view desktop_entry,
                std::function<void(std::string_view key)> invoked);
  ~Notifications();  // takes down the notification shown
  Notifications(const Notifications&) = delete;
  Notifications& operator=(const Notifications&) = delete;

  // Shows `notification` in place of the one shown; one without a summary
  // takes the notification shown down. The same notification again sends
  // nothing.
  void Show(const Notification& notification);

 private:
  class Client;
  std::unique_ptr<Client> client_;
};

}  // namespace lullbrook
