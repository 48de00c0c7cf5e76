#include "rows/sleep_timer_menu.h"

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

namespace lullbrook {
namespace {

constexpr std::string_view kCancelSleepTimer = "Cancel sleep timer";

// "07:32": the hour and minute of a time of day.
std::string HourAndMinuteOf(const TimeOfDay& time) {
  char text[6];
  std::snprintf(text, sizeof text, "%02d:%02d", time.hour, time.minute);
  return text;
}

}  // namespace

SleepTimerMenu::SleepTimerMenu(Toolkit& toolkit, SoundRows& rows, LocalTime& local_time,
                               ControlId control)
    : toolkit_(toolkit), local_time_(local_time), control_(control), sleep_timer_(rows) {
  toolkit_.SetContextMenu(
      control_,
      [this] {
        std::vector<std::string> entries;
        for (int32_t minutes : SleepTimer::kChoiceMinutes) {
          entries.push_back("Stop sounds in " + std::to_string(minutes) + " minutes");
        }
        if (sleep_timer_.deadline()) entries.emplace_back(kCancelSleepTimer);
        return entries;
      },
      [this](int32_t index) { Chosen(index); });
}

void SleepTimerMenu::SleepTick(const TimeOfDay& now) { sleep_timer_.SleepTick(now); }

void SleepTimerMenu::Chosen(int32_t index) {
  if (index < static_cast<int32_t>(SleepTimer::kChoiceMinutes.size())) {
    sleep_timer_.Start(local_time_.ReadTimeOfDay(), SleepTimer::kChoiceMinutes[index]);
  } else {
    sleep_timer_.Cancel();
  }
  ShowDeadline();
}

void SleepTimerMenu::ShowDeadline() {
  const std::optional<TimeOfDay> deadline = sleep_timer_.deadline();
  if (deadline.has_value() == deadline_shown_.has_value() &&
      (!deadline || LocalSecondOf(*deadline) == LocalSecondOf(*deadline_shown_))) {
    return;
  }
  deadline_shown_ = deadline;
  toolkit_.SetControlDescription(
      control_, deadline ? "Sounds stop at " + HourAndMinuteOf(*deadline) : std::string());
}

}  // namespace lullbrook
