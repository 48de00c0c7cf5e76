/*
 * Presents the program to the desktop as a media player, so media keys and player applets can
 * pause, resume, stop and set the volume. MediaPlayerService calls back into Play, Pause, Stop,
 * PlayPause and SetVolume; each acts on the rows or the alarm and then calls handled_. Follow must
 * be called after changes made elsewhere, so that the PlayerState shown stays current. Pausing or
 * stopping records in held_ which rows played, and Play restarts exactly those.
 */
#include "app/media_keys.h"

#include <algorithm>
#include <string_view>

#include "desktop/identity.h"

namespace lullbrook {
namespace {

// A catalogue entry as a player applet names it: "Generate Brown Noise" is
// "Brown Noise", "Generate 440Hz Sine Wave" is "440 Hz".
std::string TrackTitleOf(std::string_view entry) {
  constexpr std::string_view kVerb = "Generate ";
  constexpr std::string_view kTone = "Hz Sine Wave";
  if (entry.starts_with(kVerb)) entry.remove_prefix(kVerb.size());
  if (entry.ends_with(kTone))
    return std::string(entry.substr(0, entry.size() - kTone.size())) + " Hz";
  return std::string(entry);
}

}  // namespace

MediaKeys::MediaKeys(SoundRows& rows, AlarmClock& alarm, const SleepTimerMenu& sleep_timer,
                     Buses buses, std::function<void()> quit, std::function<void()> raise,
                     std::function<void()> handled)
    : rows_(rows), alarm_(alarm), sleep_timer_(sleep_timer), handled_(std::move(handled)) {
  // Without buses there is no player, and Follow then only clears the held rows.
  if (buses == Buses::kNone) return;
  player_ = std::make_unique<MediaPlayerService>(
      PlayerIdentity{.bus_suffix = kPlayerBusSuffix,
                     .identity = kApplicationName,
                     .desktop_entry = kApplicationId,
                     .icon_name = kApplicationId},
      PlayerRequests{.play = [this] { Play(); },
                     .pause = [this] { Pause(); },
                     .play_pause = [this] { PlayPause(); },
                     .stop = [this] { Stop(); },
                     .quit = std::move(quit),
                     .set_volume = [this](double volume) { SetVolume(volume); },
                     .raise = std::move(raise)});
  Follow();
}

void MediaKeys::Follow() {
  // Rows that play again by hand end any hold, so a later Play restarts none of the old ones.
  if (rows_.AnyRowPlaying()) held_ = {};
  if (player_) player_->Show(Player());
}

PlayerState MediaKeys::Player() const {
  PlayerState state;
  // A ringing alarm outranks playing rows in what the player shows.
  if (alarm_.state() == AlarmState::kRinging) {
    // Play does nothing to the alarm, but applets (playerctl among them) show
    // nothing of a player that cannot play.
    state = {.status = PlaybackStatus::kPlaying,
             .title = "Alarm \u2014 " + alarm_.DueText(),
             .can_play = true,
             .can_pause = true};
  } else if (rows_.AnyRowPlaying()) {
    state = {.status = PlaybackStatus::kPlaying,
             .title = Titled(PlayingTitle()),
             .can_play = true,
             .can_pause = true};
  } else if (AnyHeld()) {
    // Held rows show as paused or stopped; they can be played but not paused.
    state = {.status = held_status_, .title = Titled(held_title_), .can_play = true};
  }
  // The volume is shown in every state, idle ones included.
  state.volume = rows_.MasterVolume();
  return state;
}

void MediaKeys::SetVolume(double volume) {
  rows_.SetMasterVolume(volume);
  handled_();
}

std::string MediaKeys::PlayingTitle() const {
  std::string title;
  for (int32_t row = 1; row <= kRowCount; ++row) {
    const std::string_view entry = rows_.PlayingEntry(row);
    if (entry.empty()) continue;
    if (!title.empty()) title += ", ";
    title += TrackTitleOf(entry);
  }
  return title;
}

std::string MediaKeys::Titled(std::string title) const {
  const std::string stops_at = sleep_timer_.DeadlineText();
  if (!stops_at.empty()) title += " \u2014 stops at " + stops_at;
  return title;
}

bool MediaKeys::AnyHeld() const {
  return std::find(held_.begin(), held_.end(), true) != held_.end();
}

void MediaKeys::HoldPlayingRows() {
  // Taken before the loop stops the rows, whose entries PlayingTitle reads.
  held_title_ = PlayingTitle();
  for (int32_t row = 1; row <= kRowCount; ++row) {
    // Rows not playing now become false, which replaces any earlier hold.
    held_[row - 1] = rows_.RowPlaying(row);
    if (held_[row - 1]) rows_.StopPressed(row);
  }
}

bool MediaKeys::SilenceRingingAlarm() {
  if (alarm_.state() != AlarmState::kRinging) return false;
  alarm_.SwitchOff();
  handled_();
  return true;
}

void MediaKeys::Play() {
  for (int32_t row = 1; row <= kRowCount; ++row) {
    // With nothing held this starts nothing, yet handled_ still runs.
    if (held_[row - 1]) rows_.PlayPressed(row);
  }
  held_ = {};
  handled_();
}

void MediaKeys::Pause() {
  // A ringing alarm is switched off and nothing is held; with nothing playing, Pause changes
  // nothing.
  if (SilenceRingingAlarm() || !rows_.AnyRowPlaying()) return;
  HoldPlayingRows();
  held_status_ = PlaybackStatus::kPaused;
  handled_();
}

// Also from Paused: the same rows stay held, and the player shows Stopped.
void MediaKeys::Stop() {
  if (SilenceRingingAlarm()) return;
  if (rows_.AnyRowPlaying()) HoldPlayingRows();
  held_status_ = PlaybackStatus::kStopped;
  handled_();
}

void MediaKeys::PlayPause() {
  // A ringing alarm counts as playing, so the play-pause key silences it through Pause.
  if (rows_.AnyRowPlaying() || alarm_.state() == AlarmState::kRinging) {
    Pause();
  } else {
    Play();
  }
}

}  // namespace lullbrook
