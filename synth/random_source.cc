#include "synth/random_source.h"

#include <random>

namespace lullbrook {

// Unseeded, every run starts somewhere else.
RandomSource::RandomSource() { Seed(std::random_device{}()); }

}  // namespace lullbrook
