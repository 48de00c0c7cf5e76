/*
 * Keeps the rows' master volume in whole percents and offers three ways to change it, all on the
 * VOLUME caption or its window: a context menu, the wheel and two key chords. Each way ends in
 * Set, which stores the level in SoundRows, updates the caption's description and then runs the
 * program's callback. Show can also be called from outside, so a change made elsewhere reaches the
 * caption.
 */
#include "rows/master_volume_control.h"

#include <cmath>

#include "rows/sound_rows.h"

namespace lullbrook {
namespace {

// The levels the menu offers, in percent, loudest first.
constexpr int32_t kMenuPercentStep = 10;

// Rounds to the nearest percent: 0.8 gives 80, and 0.849 gives 85.
int32_t PercentOf(double volume) { return static_cast<int32_t>(std::lround(volume * 100.0)); }

}  // namespace

MasterVolumeControl::MasterVolumeControl(Toolkit& toolkit, SoundRows& rows, WindowId window,
                                         ControlId caption, std::function<void()> changed)
    : toolkit_(toolkit), rows_(rows), caption_(caption), changed_(std::move(changed)) {
  // Menu index 0 is 100% and each later entry is kMenuPercentStep lower: index 2 sets 0.8, and
  // index 10 sets 0.
  toolkit_.SetContextMenu(
      caption_, [this] { return Entries(); },
      [this](int32_t index) { Set((100 - index * kMenuPercentStep) / 100.0); },
      MenuKeys::kMouseOnly);
  toolkit_.BindWheel(caption_, [this](int32_t notches) { Step(notches); });
  toolkit_.AddKeyHandler(window, kLouderKeys, [this] { Step(1); });
  toolkit_.AddKeyHandler(window, kQuieterKeys, [this] { Step(-1); });
  Show();
}

std::string MasterVolumeControl::Words(double volume) {
  return "All sounds at " + std::to_string(PercentOf(volume)) + "%";
}

void MasterVolumeControl::Show() {
  std::string words = Words(rows_.MasterVolume());
  // shown_ starts empty, so the first call always sets the description; after that the toolkit is
  // told only when the words differ.
  if (words == shown_) return;
  shown_ = std::move(words);
  toolkit_.SetControlDescription(caption_, shown_);
}

std::vector<MenuEntry> MasterVolumeControl::Entries() const {
  std::vector<MenuEntry> entries;
  const int32_t in_force = PercentOf(rows_.MasterVolume());
  // Eleven entries, 100 down to 0. Only a level that is a multiple of ten gets a check, so at 85%
  // none is checked.
  for (int32_t percent = 100; percent >= 0; percent -= kMenuPercentStep) {
    entries.push_back({.text = Words(percent / 100.0), .checked = percent == in_force});
  }
  return entries;
}

void MasterVolumeControl::Set(double volume) {
  rows_.SetMasterVolume(volume);
  Show();
  changed_();
}

// From 0.80, one notch up gives 0.85 and two down give 0.70. From 0.97, one up gives 1.02, which
// SetMasterVolume clamps to 1.
void MasterVolumeControl::Step(int32_t steps) {
  // Kept to whole percents, so that steps up and down meet again.
  Set(PercentOf(rows_.MasterVolume() + steps * kStep) / 100.0);
}

}  // namespace lullbrook
