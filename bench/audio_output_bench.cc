#include <benchmark/benchmark.h>

#ifdef __linux__
#include <malloc.h>
#include <unistd.h>
#endif

#include <algorithm>
#include <array>
#include <cmath>
#include <fstream>
#include <vector>

#include "audio/audio_output.h"
#include "audio/peak_limiter.h"
#include "synth/block_memory.h"
#include "synth/sound_catalogue.h"
#include "synth/sound_recipe.h"

namespace lullbrook {
namespace {

constexpr int32_t kRate = 44100;
// A typical device period: the mixer is asked for this many frames at a time.
constexpr int32_t kBlockFrames = 1024;

SynthesizedSound Synthesize(const SoundRecipe& recipe) {
  NoiseSource noise;
  std::optional<SynthesizedSound> sound = SynthesizeSound(recipe, noise);
  if (!sound) std::abort();
  return std::move(*sound);
}

// The cost of mixing and limiting: the five rows and the alarm all sounding,
// each at its own rate, mixed on the two loopback devices, limited together
// (the five rows at volume 80 pass full scale, so the limiter works all along)
// and rendered offline as a listener hears them. The counter is seconds of
// sound per second of work, that is how many times faster than real time the
// whole stage runs.
void BM_MixSixLoopingSlots(benchmark::State& state) {
  std::unique_ptr<AudioOutput> output = AudioOutput::OpenLoopback(kRate);
  if (!output) return state.SkipWithError("no loopback device");
  const std::array<SoundRecipe, 6> recipes = {
      SoundCatalogue()[0].recipe, SoundCatalogue()[2].recipe, SoundCatalogue()[3].recipe,
      SoundCatalogue()[4].recipe, SoundCatalogue()[6].recipe, kAlarmBeepRecipe};
  const std::array<SlotId, 6> slots = {SlotId{40}, SlotId{41}, SlotId{42},
                                       SlotId{43}, SlotId{44}, SlotId{8}};
  const std::array<int32_t, 6> rates = {44100, 22000, 100000, 88200, 100, 30000};
  for (size_t i = 0; i < slots.size(); ++i) {
    const Stream stream = slots[i] == SlotId{8} ? Stream::kAlarm : Stream::kSounds;
    if (!output->LoadSlot(slots[i], Synthesize(recipes[i]).Image(), stream)) {
      return state.SkipWithError("a sound was refused");
    }
    output->PlaySlot(slots[i], Looping::kForever, 80);
    output->SetSlotFrequency(slots[i], rates[i]);
  }
  const int32_t seconds = static_cast<int32_t>(state.range(0));
  std::vector<int16_t> block(2 * kBlockFrames);
  for (auto _ : state) {
    for (int32_t frames = 0; frames < seconds * kRate; frames += kBlockFrames) {
      output->Render(block);
    }
    benchmark::DoNotOptimize(block.data());
  }
  state.counters["times_real_time"] = benchmark::Counter(
      static_cast<double>(seconds) * state.iterations(), benchmark::Counter::kIsRate);
}

BENCHMARK(BM_MixSixLoopingSlots)->Arg(60)->Unit(benchmark::kMillisecond)->UseRealTime();

// The limiter alone, on five brown rows' worth of sum that passes the ceiling
// often, and a beep: its share of the stage's cost.
void BM_LimitFiveRowsAndBeep(benchmark::State& state) {
  constexpr int32_t kFrames = 10 * kRate;
  std::vector<float> rows(2 * kFrames);
  std::vector<float> beep(2 * kFrames);
  uint32_t walk = 1;
  for (int32_t i = 0; i < kFrames; ++i) {
    walk = walk * 1664525u + 1013904223u;
    rows[2 * i] = rows[2 * i + 1] = 1.6f * std::sin(i * 0.02f) + (walk >> 24) / 2048.0f;
    beep[2 * i] = beep[2 * i + 1] = (i / 16537) % 2 == 0 ? 0.85f * std::sin(i * 0.0499f) : 0.0f;
  }
  PeakLimiter limiter;
  std::vector<float> rows_block(2 * kBlockFrames);
  std::vector<float> beep_block(2 * kBlockFrames);
  for (auto _ : state) {
    for (size_t at = 0; at < rows.size(); at += rows_block.size()) {
      std::copy_n(rows.begin() + at, rows_block.size(), rows_block.begin());
      std::copy_n(beep.begin() + at, beep_block.size(), beep_block.begin());
      limiter.Process(rows_block, beep_block);
    }
    benchmark::DoNotOptimize(rows_block.data());
  }
  state.counters["times_real_time"] =
      benchmark::Counter(10.0 * state.iterations(), benchmark::Counter::kIsRate);
}

BENCHMARK(BM_LimitFiveRowsAndBeep)->Unit(benchmark::kMillisecond)->UseRealTime();

// The memory figures come from /proc and glibc's allocator statistics.
#ifdef __linux__
int64_t ResidentBytes() {
  std::ifstream statm("/proc/self/statm");
  int64_t size_pages = 0;
  int64_t resident_pages = 0;
  statm >> size_pages >> resident_pages;
  return resident_pages * sysconf(_SC_PAGESIZE);
}

// Bytes the process has taken from malloc, mapped blocks included.
int64_t HeapBytesInUse() {
  const struct mallinfo2 info = mallinfo2();
  return static_cast<int64_t>(info.uordblks + info.hblkhd);
}

// What loaded brown noise costs the output: five rows of the 100-second brown
// noise, loaded at once as five rows playing it would be, with large blocks
// mapped on their own and returned when freed, as the program has them. The
// counters give, per slot, the growth of resident memory and the part of it
// taken from malloc (OpenAL Soft's copy, the only one), against the bytes of
// samples in the image; the time is that of the five copies.
void BM_LoadFiveBrownNoiseRows(benchmark::State& state) {
  ReturnLargeBlocksWhenFreed();
  std::unique_ptr<AudioOutput> output = AudioOutput::OpenLoopback(kRate);
  if (!output) return state.SkipWithError("no loopback device");
  const SynthesizedSound brown = Synthesize(SoundCatalogue()[0].recipe);
  const std::array<SlotId, 5> slots = {SlotId{40}, SlotId{41}, SlotId{42}, SlotId{43}, SlotId{44}};
  // A voice loaded first opens the mixer's device, so that the counters hold
  // the samples alone and not the device's 7.6 MB of room for voices.
  if (!output->LoadSlot(SlotId{39}, brown.Image())) return state.SkipWithError("no voice");
  int64_t heap_growth = 0;
  int64_t resident_growth = 0;
  for (auto _ : state) {
    const int64_t heap_before = HeapBytesInUse();
    const int64_t resident_before = ResidentBytes();
    for (SlotId slot : slots) benchmark::DoNotOptimize(output->LoadSlot(slot, brown.Image()));
    state.PauseTiming();
    heap_growth += HeapBytesInUse() - heap_before;
    resident_growth += ResidentBytes() - resident_before;
    for (SlotId slot : slots) output->FreeSlot(slot);
    state.ResumeTiming();
  }
  const double loads = static_cast<double>(slots.size()) * state.iterations();
  state.counters["sample_bytes"] = 2.0 * brown.sample_count;
  state.counters["resident_bytes_per_slot"] = resident_growth / loads;
  state.counters["heap_bytes_per_slot"] = heap_growth / loads;
}

BENCHMARK(BM_LoadFiveBrownNoiseRows)->Unit(benchmark::kMillisecond);
#endif

}  // namespace
}  // namespace lullbrook
