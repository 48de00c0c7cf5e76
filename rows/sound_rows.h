#pragma once

#include <array>
#include <cassert>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>

#include "audio/audio_output.h"
#include "audio/slot_id.h"
#include "synth/sound_catalogue.h"
#include "synth/sound_recipe.h"
#include "ui/handles.h"
#include "ui/toolkit.h"

namespace lullbrook {

// The sound rows, numbered 1..kRowCount from the top.
inline constexpr int32_t kRowCount = 5;

// What one row owns: its sound chooser, PLAY and STOP buttons, rate and
// volume sliders, and the slot of the audio output its sound plays in.
struct RowControls {
  ControlId chooser;
  ControlId play;
  ControlId stop;
  ControlId rate;
  ControlId volume;
  SlotId slot;
};

// The pictures a PLAY button shows: one while its row is stopped, one while
// it plays.
struct PlayPictures {
  PictureId play;
  PictureId playing;
};

// The five sound rows. A row's chosen sound, rate and volume live in its
// controls and are read from them whenever needed; the only state kept here
// is whether each row is playing.
class SoundRows {
 public:
  // `rows` holds the controls of rows 1..kRowCount in order.
  SoundRows(Toolkit& toolkit, AudioOutput& audio, NoiseSource& noise,
            std::span<const RowControls, kRowCount> rows, PlayPictures pictures);

  // Runs the handler of the row control `control` and answers true; answers
  // false for any control that belongs to no row. The kind of gesture is
  // not examined: every handler reads its controls' current state.
  bool RowEvent(ControlId control);

  // Resets the rate to 441 (a playing sound keeps its rate) and warns about
  // pure white noise; nothing else changes.
  void ChooserChanged(int32_t row);
  // Generates the chosen sound afresh and plays it from its first sample at
  // the sliders' rate and volume. A sound that cannot be generated or loaded
  // leaves the row stopped.
  void PlayPressed(int32_t row);
  void StopPressed(int32_t row);
  void RateMoved(int32_t row);
  void VolumeMoved(int32_t row);

  // Whether row 1..kRowCount plays. Any other number names no row: a Debug
  // build stops at it, a Release build answers false.
  bool RowPlaying(int32_t row) const;
  // The catalogue entry a playing row's sound was made from, which its
  // chooser may no longer show; empty for a stopped row.
  std::string_view PlayingEntry(int32_t row) const {
    return RowPlaying(row) ? playing_entry_[IndexOfRow(row)] : std::string_view();
  }
  bool AnyRowPlaying() const;

  // The master volume: one amplitude factor, 0 to 1, that every row's sound
  // plays at on top of its own VOLUME, applied in the program's own mix; the
  // alarm's beep keeps its level. 1 at start. A value outside 0..1 is taken
  // as the nearer end, and one that is no number at all changes nothing.
  double MasterVolume() const { return master_volume_; }
  void SetMasterVolume(double volume);
  // A fade over every row, playing or started later, on top of the master
  // volume, the sliders left where they are: an amplitude factor, 0 to 1, 1
  // for none.
  void SetFadeGain(double gain_factor);

 private:
  // Generates the chosen entry's sound afresh into the row's slot and
  // answers the entry; null when it could not be generated or the output
  // refused it.
  const SoundCatalogueEntry* LoadChosenSound(int32_t row);
  void MarkStopped(int32_t row);
  // The master volume and the fade together, on the rows' stream.
  void ApplyRowsGain();
  // Where row 1..kRowCount sits in the rows' arrays. Any other number is the
  // caller's mistake, which a Debug build stops at.
  static bool IsRowNumber(int32_t row) { return row >= 1 && row <= kRowCount; }
  static size_t IndexOfRow(int32_t row) {
    assert(IsRowNumber(row) && "rows are numbered 1 to kRowCount");
    return static_cast<size_t>(row - 1);
  }
  // The controls of row 1..kRowCount.
  const RowControls& Row(int32_t row) const { return rows_[IndexOfRow(row)]; }

  Toolkit& toolkit_;
  AudioOutput& audio_;
  NoiseSource& noise_;
  std::array<RowControls, kRowCount> rows_;
  PlayPictures pictures_;
  std::array<bool, kRowCount> row_playing_{};
  std::array<std::string_view, kRowCount> playing_entry_{};
  double master_volume_ = 1.0;
  double fade_gain_ = 1.0;
};

}  // namespace lullbrook
