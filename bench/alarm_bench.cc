// The clock's and the alarm's costs: the reading of the local time that every
// tick makes (five a second), a tick in which the second has not changed, and
// the tick that rings, which builds the beep and starts it inside the tick.
#include <benchmark/benchmark.h>

#include <memory>

#include "alarm/alarm_clock.h"
#include "alarm/clock_display.h"
#include "alarm/clock_string.h"
#include "app/main_window.h"
#include "app/numbering.h"
#include "audio/audio_output.h"
#include "tests/support/settable_local_time.h"
#include "ui/toolkit.h"

namespace lullbrook {
namespace {

// MainWindow's alarm controls, the alarm and the clock over the loopback
// mixer.
struct AlarmDesk {
  explicit AlarmDesk(TimeOfDay now) : clock(now) {
    OpenMainWindow(toolkit);
    CreateHelpAndAlarmButtons(toolkit);
    CreateClockText(toolkit, ReadClockString(clock));
    CreateAlarmTimeControls(toolkit);
  }

  SettableLocalTime clock;
  Toolkit toolkit;
  std::unique_ptr<AudioOutput> audio = AudioOutput::OpenLoopback();
  AlarmClock alarm{toolkit, *audio, clock, kAlarmControls};
  ClockDisplay display{toolkit, clock, alarm, kClockText};
};

void BM_ReadClockStringFromTheMachine(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(ReadClockString());
}
BENCHMARK(BM_ReadClockStringFromTheMachine);

void BM_ClockTickWithinTheSameSecond(benchmark::State& state) {
  AlarmDesk desk({6, 29, 59});
  desk.alarm.AlarmButtonClick();
  for (auto _ : state) desk.display.ClockTick();
}
BENCHMARK(BM_ClockTickWithinTheSameSecond);

void BM_TickThatRings(benchmark::State& state) {
  AlarmDesk desk({6, 29, 59});
  for (auto _ : state) {
    state.PauseTiming();
    desk.alarm.AlarmButtonClick();  // enable, for 06:30
    state.ResumeTiming();
    desk.alarm.AlarmTick("06:30:01", "06:30:00", 0);
    state.PauseTiming();
    desk.alarm.AlarmButtonClick();  // "ALARM": switch off
    state.ResumeTiming();
  }
}
BENCHMARK(BM_TickThatRings)->Unit(benchmark::kMillisecond);

}  // namespace
}  // namespace lullbrook
