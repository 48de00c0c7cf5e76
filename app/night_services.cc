/*
 * Keeps the computer awake while rows play or the alarm is set or ringing, acts as a media player
 * on the bus, and runs the sleep timer from the clock text's context menu. Every change goes
 * through Follow, which clears the rows held by Pause once any row plays, updates the suspend
 * block and the player, and refreshes the clock text's description. Play, Pause and PlayPause work
 * on the paused_ array. The player's Stop runs Pause too.
 */
#include "app/night_services.h"

#include <algorithm>
#include <string_view>
#include <vector>

#include "alarm/clock_string.h"

namespace lullbrook {
namespace {

constexpr std::string_view kProgramName = "Lullbrook Compact";
constexpr std::string_view kPlayerBusSuffix = "lullbrook";
constexpr std::string_view kDesktopEntry = "org.lullbrook.Lullbrook";
constexpr std::string_view kCancelSleepTimer = "Cancel sleep timer";

// A catalogue entry as a player applet names it: "Generate Brown Noise" is
// "Brown Noise", "Generate 440Hz Sine Wave" is "440 Hz".
std::string TrackTitleOf(std::string_view entry) {
  constexpr std::string_view kVerb = "Generate ";
  constexpr std::string_view kTone = "Hz Sine Wave";
  // Traced: "Generate 440Hz Sine Wave" loses the verb to "440Hz Sine Wave", which ends with the
  // tone suffix, giving "440" plus " Hz". A name without either part is returned as it stands.
  if (entry.starts_with(kVerb)) entry.remove_prefix(kVerb.size());
  if (entry.ends_with(kTone))
    return std::string(entry.substr(0, entry.size() - kTone.size())) + " Hz";
  return std::string(entry);
}

// Keeps only the first five characters of ClockStringOf's text for the clock text's description.
std::string HourAndMinuteOf(const TimeOfDay& time) { return ClockStringOf(time).substr(0, 5); }

}  // namespace

NightServices::NightServices(Toolkit& toolkit, SoundRows& rows, const AlarmClock& alarm,
                             LocalTime& local_time, ControlId clock_text, WindowId main_window,
                             Buses buses)
    : toolkit_(toolkit),
      rows_(rows),
      alarm_(alarm),
      local_time_(local_time),
      clock_text_(clock_text),
      sleep_timer_(rows) {
  toolkit_.SetContextMenu(
      clock_text_,
      [this] {
        std::vector<std::string> entries;
        for (int32_t minutes : SleepTimer::kChoiceMinutes) {
          entries.push_back("Stop sounds in " + std::to_string(minutes) + " minutes");
        }
        // The cancel entry comes after every timed choice, so its index equals the number of
        // choices, which SleepMenuChosen takes as a cancel.
        if (sleep_timer_.deadline()) entries.emplace_back(kCancelSleepTimer);
        return entries;
      },
      [this](int32_t index) { SleepMenuChosen(index); });
  // Without buses there is neither an inhibitor nor a player, and Follow skips both.
  if (buses == Buses::kNone) return;
  inhibitor_ = std::make_unique<SuspendInhibitor>(kProgramName);
  player_ = std::make_unique<MediaPlayerService>(
      PlayerIdentity{kPlayerBusSuffix, kProgramName, kDesktopEntry},
      PlayerRequests{.play = [this] { Play(); },
                     .pause = [this] { Pause(); },
                     .play_pause = [this] { PlayPause(); },
                     .stop = [this] { Pause(); },
                     .quit = [this, main_window] { toolkit_.RequestClose(main_window); }});
  Follow();
}

// Each event updates the suspend block, the player and the sleep deadline together, so none of
// them lags behind the others.
void NightServices::Follow() {
  // Once a row plays again, a Play has nothing left to bring back.
  if (rows_.AnyRowPlaying()) paused_ = {};
  if (inhibitor_) inhibitor_->Want(KeepAwakeReason());
  if (player_) player_->Show(Player());
  ShowSleepDeadline();
}

void NightServices::SleepTick(const TimeOfDay& now) { sleep_timer_.SleepTick(now); }

std::string NightServices::KeepAwakeReason() const {
  if (rows_.AnyRowPlaying()) return "Playing sounds";
  switch (alarm_.state()) {
    case AlarmState::kOff:
      return "";
    case AlarmState::kSet:
    case AlarmState::kWaitingForMidnight:
      return "Alarm set for " + alarm_.SetForText();
    case AlarmState::kRinging:
      // A beep that rings on with nobody there must not be cut by a suspend.
      return "Alarm ringing";
  }
  // Covers an alarm state outside the listed cases.
  return "";
}

PlayerState NightServices::Player() const {
  if (rows_.AnyRowPlaying()) {
    return {.status = PlaybackStatus::kPlaying,
            .title = PlayingTitle(),
            .can_play = true,
            .can_pause = true};
  }
  // Paused shows the title saved when Pause ran, and it cannot pause again because nothing plays.
  if (AnyPaused())
    return {.status = PlaybackStatus::kPaused, .title = paused_title_, .can_play = true};
  return {};
}

std::string NightServices::PlayingTitle() const {
  std::string title;
  for (int32_t row = 1; row <= kRowCount; ++row) {
    const std::string_view entry = rows_.PlayingEntry(row);
    if (entry.empty()) continue;
    if (!title.empty()) title += ", ";
    title += TrackTitleOf(entry);
  }
  return title;
}

bool NightServices::AnyPaused() const {
  return std::find(paused_.begin(), paused_.end(), true) != paused_.end();
}

void NightServices::Play() {
  for (int32_t row = 1; row <= kRowCount; ++row) {
    // Rows are numbered from 1, and the array from 0.
    if (paused_[row - 1]) rows_.PlayPressed(row);
  }
  paused_ = {};
  Follow();
}

void NightServices::Pause() {
  // With nothing playing, a repeated Pause keeps the rows and title held by the first one.
  if (!rows_.AnyRowPlaying()) return;
  paused_title_ = PlayingTitle();
  for (int32_t row = 1; row <= kRowCount; ++row) {
    // Each element is overwritten, so rows that are not playing now drop out of the held set.
    paused_[row - 1] = rows_.RowPlaying(row);
    if (paused_[row - 1]) rows_.StopPressed(row);
  }
  Follow();
}

void NightServices::PlayPause() {
  if (rows_.AnyRowPlaying()) {
    Pause();
  } else {
    Play();
  }
}

void NightServices::SleepMenuChosen(int32_t index) {
  if (index < static_cast<int32_t>(SleepTimer::kChoiceMinutes.size())) {
    sleep_timer_.Start(local_time_.ReadTimeOfDay(), SleepTimer::kChoiceMinutes[index]);
  } else {
    sleep_timer_.Cancel();
  }
  Follow();
}

void NightServices::ShowSleepDeadline() {
  const std::optional<TimeOfDay> deadline = sleep_timer_.deadline();
  // The description is set only when the deadline appears, goes away or moves to another local
  // second, so ticks that change nothing leave the control alone.
  if (deadline.has_value() == deadline_shown_.has_value() &&
      (!deadline || LocalSecondOf(*deadline) == LocalSecondOf(*deadline_shown_))) {
    return;
  }
  deadline_shown_ = deadline;
  toolkit_.SetControlDescription(
      clock_text_, deadline ? "Sounds stop at " + HourAndMinuteOf(*deadline) : std::string());
}

}  // namespace lullbrook
