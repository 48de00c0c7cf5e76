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

MediaKeys::MediaKeys(Toolkit& toolkit, SoundRows& rows, WindowId main_window, Buses buses,
                     std::function<void()> handled)
    : rows_(rows), handled_(std::move(handled)) {
  if (buses == Buses::kNone) return;
  player_ = std::make_unique<MediaPlayerService>(
      PlayerIdentity{kPlayerBusSuffix, kApplicationName, kApplicationId},
      PlayerRequests{.play = [this] { Play(); },
                     .pause = [this] { Pause(); },
                     .play_pause = [this] { PlayPause(); },
                     .stop = [this] { Pause(); },
                     .quit = [&toolkit, main_window] { toolkit.RequestClose(main_window); }});
  Follow();
}

void MediaKeys::Follow() {
  if (rows_.AnyRowPlaying()) paused_ = {};
  if (player_) player_->Show(Player());
}

PlayerState MediaKeys::Player() const {
  if (rows_.AnyRowPlaying()) {
    return {.status = PlaybackStatus::kPlaying,
            .title = PlayingTitle(),
            .can_play = true,
            .can_pause = true};
  }
  if (AnyPaused())
    return {.status = PlaybackStatus::kPaused, .title = paused_title_, .can_play = true};
  return {};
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

bool MediaKeys::AnyPaused() const {
  return std::find(paused_.begin(), paused_.end(), true) != paused_.end();
}

void MediaKeys::Play() {
  for (int32_t row = 1; row <= kRowCount; ++row) {
    if (paused_[row - 1]) rows_.PlayPressed(row);
  }
  paused_ = {};
  handled_();
}

void MediaKeys::Pause() {
  if (!rows_.AnyRowPlaying()) return;
  paused_title_ = PlayingTitle();
  for (int32_t row = 1; row <= kRowCount; ++row) {
    paused_[row - 1] = rows_.RowPlaying(row);
    if (paused_[row - 1]) rows_.StopPressed(row);
  }
  handled_();
}

void MediaKeys::PlayPause() {
  if (rows_.AnyRowPlaying()) {
    Pause();
  } else {
    Play();
  }
}

}  // namespace lullbrook
