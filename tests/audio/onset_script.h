#pragma once

#include <cstdint>
#include <vector>

#include "synth/sound_recipe.h"

namespace lullbrook::test_support {

// What play_onsets plays through the default output and check_onsets looks
// for in a recording of the sink: each part starts from silence and ends in
// silence, at these volumes.
inline constexpr int32_t kOnsetToneVolume = 100;  // "Generate 440Hz Sine Wave", alone
inline constexpr int32_t kBesideToneVolume = 10;  // the same tone, beside the brown row
inline constexpr int32_t kBrownRowVolume = 50;    // below the limiter's ceiling with the tone
inline constexpr uint32_t kBrownRowSeed = 2024;
inline constexpr SoundRecipe kOnsetTone{Generator::kSineTone, 440};

// The samples a recipe generates (the brown noise from kBrownRowSeed).
std::vector<int16_t> OnsetScriptSamples(const SoundRecipe& recipe);

}  // namespace lullbrook::test_support
