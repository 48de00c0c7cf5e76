/*
 * Holds the fixed table of seven chooser entries, each pairing its text with a recipe.
 * SoundCatalogue exposes the table in its listed order, and FindCatalogueEntry looks an entry up
 * by exact text.
 */
#include "synth/sound_catalogue.h"

#include <algorithm>
#include <array>

namespace lullbrook {
namespace {

// Fields an entry leaves out take SoundRecipe's defaults, so the noise entries carry frequency 0
// and the tones damping 0.0.
constexpr std::array<SoundCatalogueEntry, 7> kCatalogue{{
    {"Generate Brown Noise", {Generator::kBrownNoise, 0, 0.99}},
    {"Generate Brown Noise (Bassy)", {Generator::kBrownNoise, 0, 0.93}},
    {"Generate Brownish/White Noise", {Generator::kBrownishNoise}},
    {"Generate Absolute Random White Noise", {Generator::kWhiteNoise}},
    {"Generate 440Hz Sine Wave", {Generator::kSineTone, 440}},
    {"Generate 432Hz Sine Wave", {Generator::kSineTone, 432}},
    {"Generate 46Hz Sine Wave", {Generator::kSineTone, 46}},
}};

}  // namespace

std::span<const SoundCatalogueEntry> SoundCatalogue() { return kCatalogue; }

const SoundCatalogueEntry* FindCatalogueEntry(std::string_view text) {
  const auto* entry = std::find_if(kCatalogue.begin(), kCatalogue.end(),
                                   [text](const SoundCatalogueEntry& e) { return e.text == text; });
  return entry == kCatalogue.end() ? nullptr : entry;
}

}  // namespace lullbrook
