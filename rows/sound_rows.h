#pragma once

#include <array>
#include <cstdint>
#include <memory_resource>

#include "audio/audio_output.h"
#include "platform/toolkit.h"
#include "rows/row_numbers.h"
#include "synth/sound_recipe.h"

namespace lullbrook {

// The five sound rows. A row's chosen sound, rate and volume live in its
// controls and are read from them whenever needed; the only state kept here
// is whether each row is playing.
class SoundRows {
 public:
  // `memory` is where each PLAY obtains its SoundBuffer.
  SoundRows(Toolkit& toolkit, AudioOutput& audio, NoiseSource& noise,
            std::pmr::memory_resource* memory = std::pmr::new_delete_resource());

  // Runs the handler of the row control `control` and answers true; answers
  // false for any number that is not a row control. The kind of gesture is
  // not examined: every handler reads its controls' current state.
  bool RowEvent(int32_t control);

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

  bool RowPlaying(int32_t row) const { return row_playing_[row] == 1; }

 private:
  // Loads a freshly generated sound of the chosen entry into the row's slot;
  // false when it could not be generated or the output refused it.
  bool LoadChosenSound(int32_t row);
  void MarkStopped(int32_t row);

  Toolkit& toolkit_;
  AudioOutput& audio_;
  NoiseSource& noise_;
  std::pmr::memory_resource* memory_;
  // Indexed by row number; entry 0 is never used.
  std::array<uint8_t, kRowCount + 1> row_playing_{};
};

}  // namespace lullbrook
