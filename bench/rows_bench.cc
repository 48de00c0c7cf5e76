// What a PLAY press costs, from the click's handler to the sound looping:
// generate the chosen sound into a fresh buffer, load it into the row's slot
// of the mixer, start it. Offscreen widgets, the mixer rendering into memory,
// large blocks handled as the program has them.
#include <benchmark/benchmark.h>

#include <memory>

#include "app/main_window.h"
#include "app/numbering.h"
#include "audio/audio_output.h"
#include "rows/sound_rows.h"
#include "synth/block_memory.h"
#include "ui/toolkit.h"

namespace lullbrook {
namespace {

struct Desk {
  Desk() {
    ReturnLargeBlocksWhenFreed();
    LoadPictures(toolkit);
    OpenMainWindow(toolkit);
    CreateRowControls(toolkit);
    FillSoundChoosers(toolkit);
  }

  Toolkit toolkit;
  std::unique_ptr<AudioOutput> audio = AudioOutput::OpenLoopback();
  NoiseSource noise;
  SoundRows rows{toolkit, *audio, noise, kRowControls, kPlayPictures};
};

void BM_PlayPressed(benchmark::State& state, const char* entry) {
  Desk desk;
  desk.toolkit.SetControlText(SoundChooser(1), entry);
  for (auto _ : state) desk.rows.PlayPressed(1);
  if (!desk.rows.RowPlaying(1)) state.SkipWithError("the row did not play");
}
BENCHMARK_CAPTURE(BM_PlayPressed, BrownNoise, "Generate Brown Noise")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(BM_PlayPressed, Sine440, "Generate 440Hz Sine Wave")
    ->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace lullbrook
