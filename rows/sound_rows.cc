/*
 * Runs the five sound rows. RowEvent finds which row and which kind of control an event belongs to
 * and calls that kind's handler. The handlers read the chooser's text and the sliders' values from
 * the toolkit and drive the row's audio slot. Only whether each row plays, and the catalogue entry
 * it plays, are kept here, together with two gain factors, master volume and fade. The product of
 * the two is applied to the whole sounds stream.
 */
#include "rows/sound_rows.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <optional>
#include <string_view>

#include "rows/row_sliders.h"
#include "synth/sound_catalogue.h"
#include "synth/wav_writer.h"

namespace lullbrook {
namespace {

constexpr std::string_view kWhiteNoiseEntry = "Generate Absolute Random White Noise";
constexpr std::string_view kWhiteNoiseWarningTitle = "warning";
// The lines are broken with "\r\n" inside the message box text.
constexpr std::string_view kWhiteNoiseWarning =
    "Pure random white noise is about the\r\n"
    "most strain you can put on speakers\r\n"
    "and is about the quickest wear you can\r\n"
    "possibly apply. Proceed with caution.";

// The handler of each kind of row control.
struct RowHandler {
  // A pointer to one field of RowControls, paired with the member function that handles that kind
  // of control.
  ControlId RowControls::*control;
  void (SoundRows::*handler)(int32_t row);
};
constexpr RowHandler kRowHandlers[] = {
    {&RowControls::chooser, &SoundRows::ChooserChanged},
    {&RowControls::play, &SoundRows::PlayPressed},
    {&RowControls::stop, &SoundRows::StopPressed},
    {&RowControls::rate, &SoundRows::RateMoved},
    {&RowControls::volume, &SoundRows::VolumeMoved},
};

}  // namespace

SoundRows::SoundRows(Toolkit& toolkit, AudioOutput& audio, NoiseSource& noise,
                     std::span<const RowControls, kRowCount> rows, PlayPictures pictures)
    : toolkit_(toolkit), audio_(audio), noise_(noise), pictures_(pictures) {
  std::copy(rows.begin(), rows.end(), rows_.begin());
}

// Checks at most five kinds times five rows, 25 comparisons, and the first match wins. The slot is
// a SlotId and is not in the table, so it never matches.
bool SoundRows::RowEvent(ControlId control) {
  for (const RowHandler& kind : kRowHandlers) {
    for (int32_t row = 1; row <= kRowCount; ++row) {
      if (Row(row).*kind.control == control) {
        (this->*kind.handler)(row);
        return true;
      }
    }
  }
  return false;
}

void SoundRows::ChooserChanged(int32_t row) {
  toolkit_.SetControlValue(Row(row).rate, kRateStart);
  if (toolkit_.ControlText(Row(row).chooser) == kWhiteNoiseEntry) {
    toolkit_.ShowMessageBox(kWhiteNoiseWarningTitle, kWhiteNoiseWarning);
  }
}

void SoundRows::PlayPressed(int32_t row) {
  const RowControls& controls = Row(row);
  // A playing row falls silent at once, before the new sound is generated.
  if (row_playing_[IndexOfRow(row)]) audio_.FreeSlot(controls.slot);
  const SoundCatalogueEntry* entry = LoadChosenSound(row);
  if (entry == nullptr) {
    // Nothing to play: the row must not claim to be playing an empty slot.
    MarkStopped(row);
    return;
  }
  // The rate first: the sound starts from its first sample at its rate, in
  // one change of the output.
  audio_.SetSlotFrequency(controls.slot, SamplesPerSecondAt(toolkit_.ControlValue(controls.rate)));
  audio_.PlaySlot(controls.slot, Looping::kForever, toolkit_.ControlValue(controls.volume));
  row_playing_[IndexOfRow(row)] = true;
  playing_entry_[IndexOfRow(row)] = entry->text;
  toolkit_.SetButtonPicture(controls.play, pictures_.playing);
  toolkit_.SetButtonChecked(controls.play, true);
}

void SoundRows::StopPressed(int32_t row) {
  // The slot is freed only while the row plays; the button is reset either way.
  if (row_playing_[IndexOfRow(row)]) audio_.FreeSlot(Row(row).slot);
  MarkStopped(row);
}

void SoundRows::RateMoved(int32_t row) {
  audio_.SetSlotFrequency(Row(row).slot, SamplesPerSecondAt(toolkit_.ControlValue(Row(row).rate)));
}

void SoundRows::VolumeMoved(int32_t row) {
  audio_.SetSlotVolume(Row(row).slot, toolkit_.ControlValue(Row(row).volume));
}

bool SoundRows::AnyRowPlaying() const {
  // The sound is stored as a view of the catalogue entry's text, not as a copy.
  return std::find(row_playing_.begin(), row_playing_.end(), true) != row_playing_.end();
}

void SoundRows::SetMasterVolume(double volume) {
  // std::clamp would pass a NaN through unchanged, because every comparison with it is false, so a
  // NaN is refused before clamping.
  if (std::isnan(volume)) return;
  master_volume_ = std::clamp(volume, 0.0, 1.0);
  ApplyRowsGain();
}

void SoundRows::SetFadeGain(double gain_factor) {
  fade_gain_ = std::clamp(gain_factor, 0.0, 1.0);
  ApplyRowsGain();
}

void SoundRows::ApplyRowsGain() {
  // With a master volume of 0.8 and a fade of 0.5, the stream plays at 0.4. At the fade's -100 dB,
  // the gain factor is 1e-5.
  audio_.SetStreamGain(Stream::kSounds, master_volume_ * fade_gain_);
}

const SoundCatalogueEntry* SoundRows::LoadChosenSound(int32_t row) {
  const SoundCatalogueEntry* entry = FindCatalogueEntry(toolkit_.ControlText(Row(row).chooser));
  if (entry == nullptr) return nullptr;
  // Generated straight into the mixer's own storage: no block of the
  // program's in between, and no copy.
  const auto generate = [&](std::span<int16_t> room) {
    return GenerateSamples(entry->recipe, room.data(), noise_);
  };
  // Null when the chooser's text names no catalogue entry, or when WriteSlot answers false.
  return audio_.WriteSlot(Row(row).slot, SoundBuffer::kSampleCapacity, kSampleRate, generate)
             ? entry
             : nullptr;
}

bool SoundRows::RowPlaying(int32_t row) const {
  assert(IsRowNumber(row) && "rows are numbered 1 to kRowCount");
  // The assert stops a Debug build; a Release build still checks the number, so it never indexes
  // outside the array.
  return IsRowNumber(row) && row_playing_[IndexOfRow(row)];
}

// playing_entry_ is left as it is; PlayingEntry reads it only while the row plays, so an old entry
// is never returned.
void SoundRows::MarkStopped(int32_t row) {
  row_playing_[IndexOfRow(row)] = false;
  toolkit_.SetButtonPicture(Row(row).play, pictures_.play);
  toolkit_.SetButtonChecked(Row(row).play, false);
}

}  // namespace lullbrook
