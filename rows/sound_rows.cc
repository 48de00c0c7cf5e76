#include "rows/sound_rows.h"

#include <optional>
#include <string_view>

#include "app/numbering.h"
#include "rows/sound_catalogue.h"

namespace lullbrook {
namespace {

constexpr std::string_view kWhiteNoiseEntry = "Generate Absolute Random White Noise";
constexpr std::string_view kWhiteNoiseWarningTitle = "warning";
constexpr std::string_view kWhiteNoiseWarning =
    "Pure random white noise is about the\r\n"
    "most strain you can put on speakers\r\n"
    "and is about the quickest wear you can\r\n"
    "possibly apply. Proceed with caution.";

constexpr int32_t kLoopForever = 1;

// The handler of each block of row controls, with the block's offset from
// the row base in multiples of kRowCount. Slots (block 3) have no handler.
struct RowBlock {
  int32_t block;
  void (SoundRows::*handler)(int32_t row);
};
constexpr RowBlock kRowBlocks[] = {
    {0, &SoundRows::ChooserChanged}, {1, &SoundRows::PlayPressed}, {2, &SoundRows::StopPressed},
    {4, &SoundRows::RateMoved},      {5, &SoundRows::VolumeMoved},
};

}  // namespace

SoundRows::SoundRows(Toolkit& toolkit, AudioOutput& audio, NoiseSource& noise,
                     std::pmr::memory_resource* memory)
    : toolkit_(toolkit), audio_(audio), noise_(noise), memory_(memory) {}

bool SoundRows::RowEvent(int32_t control) {
  for (const RowBlock& block : kRowBlocks) {
    const int32_t row = control - kRowBase - block.block * kRowCount;
    if (row >= 1 && row <= kRowCount) {
      (this->*block.handler)(row);
      return true;
    }
  }
  return false;
}

void SoundRows::ChooserChanged(int32_t row) {
  toolkit_.SetControlState(RateSlider(row), kRateStart);
  if (toolkit_.ControlText(SoundChooser(row)) == kWhiteNoiseEntry) {
    toolkit_.ShowMessageBox(kWhiteNoiseWarningTitle, kWhiteNoiseWarning);
  }
}

void SoundRows::PlayPressed(int32_t row) {
  const int32_t slot = PlayButton(row) + 2 * kRowCount;
  // A playing row falls silent at once, before the new sound is generated.
  if (row_playing_[row] == 1) audio_.FreeSlot(slot);
  if (!LoadChosenSound(row)) {
    // Nothing to play: the row must not claim to be playing an empty slot.
    MarkStopped(row);
    return;
  }
  audio_.PlaySlot(slot, kLoopForever, toolkit_.ControlState(VolumeSlider(row)));
  audio_.SetSlotFrequency(slot, SamplesPerSecondAt(toolkit_.ControlState(RateSlider(row))));
  row_playing_[row] = 1;
  toolkit_.SetButtonPicture(PlayButton(row), kPlayingImage);
}

void SoundRows::StopPressed(int32_t row) {
  const int32_t slot = StopButton(row) + kRowCount;
  if (row_playing_[row] == 1) audio_.FreeSlot(slot);
  MarkStopped(row);
}

void SoundRows::RateMoved(int32_t row) {
  audio_.SetSlotFrequency(RowSound(row),
                          SamplesPerSecondAt(toolkit_.ControlState(RateSlider(row))));
}

void SoundRows::VolumeMoved(int32_t row) {
  audio_.SetSlotVolume(RowSound(row), toolkit_.ControlState(VolumeSlider(row)));
}

bool SoundRows::LoadChosenSound(int32_t row) {
  const SoundCatalogueEntry* entry = FindCatalogueEntry(toolkit_.ControlText(SoundChooser(row)));
  if (entry == nullptr) return false;
  std::optional<SynthesizedSound> sound = SynthesizeSound(entry->recipe, noise_, memory_);
  if (!sound) return false;
  // The SoundBuffer is released when `sound` goes, right after the output has
  // taken its own copy.
  return audio_.LoadSlot(RowSound(row), sound->Image());
}

void SoundRows::MarkStopped(int32_t row) {
  row_playing_[row] = 0;
  toolkit_.SetButtonPicture(PlayButton(row), kPlayImage);
}

}  // namespace lullbrook
