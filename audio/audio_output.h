#pragma once

#include <cstdint>
#include <memory>
#include <span>

#include "audio/alarm_hearing.h"
#include "audio/output_streams.h"
#include "audio/sample_writer.h"
#include "audio/slot_id.h"

namespace lullbrook {

// Gain in hundredths of a decibel for a volume, clamped to 0..100 first:
// 0 is silence (-10000), 100 is the written level (0), and 1..99 follow
// trunc(2000 * log10(1000 * v)) - 10000.
int32_t VolumeDecibels(int32_t volume);
// The amplitude factor of that gain: 1 at volume 100, 0 at volume 0.
double GainFactorOf(int32_t volume);

// Whether a started sound ends after its last sample or repeats end to start
// without a gap.
enum class Looping { kOnce, kForever };

// The audio output: numbered sound slots, each holding a WAV image's samples
// as a voice that loops at its own volume and playback rate. OpenAL Soft
// mixes the voices in the program; the program limits the sum and hands it to
// the sound server through libpulse (on Windows, to the default output
// through WASAPI) on two streams of its own, the rows' sounds and the alarm's
// beep. Operations on an empty slot do nothing, and no operation waits on the
// sound server.
class AudioOutput {
 public:
  // OpenAudio: the sound server's default output (Windows' default output),
  // or where no PulseAudio server answers (no output can be opened), the
  // output OpenAL Soft itself chooses; nothing when none can be opened
  // within a few seconds (there is no silent fallback).
  static std::unique_ptr<AudioOutput> OpenAudio();
  // The same mixer and limiter rendering into memory instead of a server, at
  // `sample_rate`; Render pulls the next frames. Used by tests and
  // benchmarks.
  static std::unique_ptr<AudioOutput> OpenLoopback(int32_t sample_rate = 44100);

  // CloseAudio: frees every slot, then closes the output.
  ~AudioOutput();

  // Walks the chunks from byte 12, takes the format from "fmt " and the
  // samples from "data", and loads them into `slot` on `stream` (freeing what
  // the slot held), silent, at the image's written rate. A malformed image, a
  // format other than 16-bit PCM mono or stereo, or memory that cannot be had
  // leaves the slot empty and returns false.
  [[nodiscard]] bool LoadSlot(SlotId slot, std::span<const uint8_t> image,
                              Stream stream = Stream::kSounds);
  // Has `write` write a sound of mono 16-bit samples at `sample_rate`
  // straight into the mixer's own storage for up to `capacity` samples, and
  // gives `slot` on the rows' stream (freeing what the slot held) a silent
  // voice of the samples it wrote, which only loops. Nothing written, or
  // memory that cannot be had, leaves the slot empty and returns false.
  [[nodiscard]] bool WriteSlot(SlotId slot, int32_t capacity, int32_t sample_rate,
                               const SampleWriter& write);
  // Silent at once: on the rows' stream the sound already queued is mixed
  // again without the slot, from the same places in the sounds that play on.
  void FreeSlot(SlotId slot);
  // Sets the volume as SetSlotVolume does, then starts from the first sample.
  void PlaySlot(SlotId slot, Looping looping, int32_t volume);
  // Sets the playback rate in samples per second (the operation keeps the
  // name the audio output has always had): pitch and speed change together,
  // from the current position, without a restart.
  void SetSlotFrequency(SlotId slot, int32_t rate);
  // A rate or volume is heard at once, as a PLAY or a free is: the rows'
  // sound already queued for the sound server is mixed again from the same
  // places in the sounds, so a slider's drag or the sleep timer's fade moves
  // nothing on. The beep's, the rows' while the beep's stream flows, and
  // every one on Windows are heard once what was queued has played (100 ms;
  // WASAPI's 40 ms).
  void SetSlotVolume(SlotId slot, int32_t volume);
  // An amplitude factor (clamped to 0..1) that every slot on `stream` plays
  // at on top of its own volume, now and when started later: the rows' master
  // volume and the sleep timer's fade. Applied in the program's own mix, never
  // to the sound server's stream; the other stream keeps its level.
  void SetStreamGain(Stream stream, double gain_factor);

  // Asks the sound server whether the alarm's stream would be heard (its own
  // and its output's mute and volume, an output present), without changing
  // anything and without waiting: AlarmHearingFound() answers a moment
  // later, kUnknown until then and wherever no server can be asked.
  void CheckAlarmHearing();
  AlarmHearing AlarmHearingFound() const;

  bool IsSlotLoaded(SlotId slot) const;
  bool IsSlotPlaying(SlotId slot) const;

  // Loopback only: renders the next frames (interleaved left, right) as a
  // listener hears them, the rows and the beep together.
  void Render(std::span<int16_t> stereo_frames);

  AudioOutput(const AudioOutput&) = delete;
  AudioOutput& operator=(const AudioOutput&) = delete;

 private:
  struct State;
  explicit AudioOutput(std::unique_ptr<State> state);
  std::unique_ptr<State> state_;
};

}  // namespace lullbrook
