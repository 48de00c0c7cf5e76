/*
 * Places the sleep timer in a control's context menu and reports its deadline on a sign and in
 * that control's description. The menu lists one entry for each length in
 * SleepTimer::kChoiceMinutes, plus a cancel entry while a timer runs. A choice starts or cancels
 * the timer, then refreshes the sign. Clock ticks go to the timer; ShowDeadline has to be called
 * for the sign to follow a deadline the tick has moved.
 */
#include "rows/sleep_timer_menu.h"

#include <cstdio>
#include <string_view>

namespace lullbrook {
namespace {

constexpr std::string_view kCancelSleepTimer = "Cancel sleep timer";

// "07:32": the hour and minute of a time of day.
std::string HourAndMinuteOf(const TimeOfDay& time) {
  // Five characters, "07:32", plus the terminating null.
  char text[6];
  std::snprintf(text, sizeof text, "%02d:%02d", time.hour, time.minute);
  return text;
}

}  // namespace

SleepTimerMenu::SleepTimerMenu(Toolkit& toolkit, SoundRows& rows, LocalTime& local_time,
                               BootClock& boot_clock, ControlId control, ControlId sign)
    : toolkit_(toolkit),
      local_time_(local_time),
      control_(control),
      sign_(sign),
      sleep_timer_(rows, boot_clock) {
  toolkit_.SetContextMenu(
      control_, [this] { return Entries(); }, [this](int32_t index) { Chosen(index); });
  // Hidden at the start: no timer runs yet.
  toolkit_.ShowControl(sign_, false);
}

void SleepTimerMenu::SleepTick(const TimeOfDay& now) { sleep_timer_.SleepTick(now); }

std::vector<MenuEntry> SleepTimerMenu::Entries() const {
  const bool running = sleep_timer_.deadline().has_value();
  std::vector<MenuEntry> entries;
  for (int32_t minutes : SleepTimer::kChoiceMinutes) {
    entries.push_back({.text = "Stop sounds in " + std::to_string(minutes) + " minutes",
                       .checked = running && minutes == chosen_minutes_});
  }
  // Appended only while running, so its index is always kChoiceMinutes.size(), which Chosen treats
  // as cancel.
  if (running) entries.push_back({.text = std::string(kCancelSleepTimer)});
  return entries;
}

// Indexes 0 to 4 pick 15, 30, 45, 60 or 90 minutes, and any higher index cancels. After a cancel,
// chosen_minutes_ keeps its old value, but Entries checks nothing because no timer runs.
void SleepTimerMenu::Chosen(int32_t index) {
  if (index < static_cast<int32_t>(SleepTimer::kChoiceMinutes.size())) {
    chosen_minutes_ = SleepTimer::kChoiceMinutes[index];
    sleep_timer_.Start(local_time_.ReadTimeOfDay(), chosen_minutes_);
  } else {
    sleep_timer_.Cancel();
  }
  ShowDeadline();
}

std::string SleepTimerMenu::DeadlineText() const {
  const std::optional<TimeOfDay> deadline = sleep_timer_.deadline();
  return deadline ? HourAndMinuteOf(*deadline) : std::string();
}

void SleepTimerMenu::ShowDeadline() {
  const std::optional<TimeOfDay> deadline = sleep_timer_.deadline();
  // Compared to the second, not as text, so a deadline that the ticks recompute to the same second
  // costs no toolkit calls. When the timer ends, the deadline becomes empty, so the sign is hidden
  // once.
  if (deadline.has_value() == deadline_shown_.has_value() &&
      (!deadline || LocalSecondOf(*deadline) == LocalSecondOf(*deadline_shown_))) {
    return;
  }
  deadline_shown_ = deadline;
  // For a deadline of 07:32:10 this reads "Sounds stop at 07:32"; with no timer it is empty.
  const std::string words = deadline ? "Sounds stop at " + DeadlineText() : std::string();
  toolkit_.SetControlDescription(control_, words);
  toolkit_.SetControlText(sign_, words);
  toolkit_.ShowControl(sign_, deadline.has_value());
}

}  // namespace lullbrook
