#pragma once

#include <cstdint>

namespace lullbrook {

// One tone sample: sin(((P * f) * n) / 44100) rounded to single precision,
// times 28000, rounded to an integer. P is the float just below 2 pi.
int32_t ToneSample(int32_t frequency, int32_t index);

// A tone of whole periods, at least one second long: it starts at the first
// positive sample and stops before the first upward zero crossing after
// 44100 samples. Returns the sample count.
int32_t GenerateSineTone(int16_t* samples, int32_t frequency);

// The alarm beep: a quarter second (rounded up to whole periods) of 350 Hz,
// then 5512 silent samples. Returns the sample count, 16,600.
int32_t GenerateAlarmBeep(int16_t* samples);

}  // namespace lullbrook
