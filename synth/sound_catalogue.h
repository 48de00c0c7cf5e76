#pragma once

#include <span>
#include <string_view>

#include "synth/sound_recipe.h"

namespace lullbrook {

// One entry of the sound choosers: the text the user picks and the generator
// with its parameters that it runs.
struct SoundCatalogueEntry {
  std::string_view text;
  SoundRecipe recipe;
};

// The seven entries, in the order every chooser lists them.
std::span<const SoundCatalogueEntry> SoundCatalogue();

// The entry with exactly this text (case-sensitive, whole string), or null.
const SoundCatalogueEntry* FindCatalogueEntry(std::string_view text);

}  // namespace lullbrook
