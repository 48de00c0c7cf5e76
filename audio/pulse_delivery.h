#pragma once

#include <pulse/pulseaudio.h>

#include <array>
#include <chrono>
#include <memory>
#include <optional>
#include <span>

#include "audio/alarm_hearing.h"
#include "audio/output_streams.h"
#include "audio/sound_stage.h"
#include "audio/stream_delivery.h"

namespace lullbrook {

// Hands the sound stage's two streams to a PulseAudio-protocol server
// (PulseAudio itself, or PipeWire through pipewire-pulse) through libpulse,
// on libpulse's own thread. Each stream is corked while nothing sounds on it,
// so that the server does no work for the program. When the server goes
// away, or stops answering while being reached, the connection is made again
// until a server answers; the voices live in the stage and sound on as soon
// as it does. No call waits on the server: only on libpulse's thread, for as
// long as it renders one request.
class PulseDelivery final : public StreamDelivery {
 public:
  // Connects to the default server and waits up to `bound` for it to answer:
  // the delivery when it did; otherwise nothing, and `opening` says whether
  // no server was there (refused or absent) or one did not answer in time.
  // Asked before anything of OpenAL Soft's: its own PulseAudio backend, which
  // it sets up at the first call, waits on a silent server without a bound.
  static std::unique_ptr<PulseDelivery> Open(std::chrono::milliseconds bound, Opening& opening);
  // Stops libpulse's thread and lets the server go, without waiting on it.
  ~PulseDelivery() override;
  PulseDelivery(const PulseDelivery&) = delete;
  PulseDelivery& operator=(const PulseDelivery&) = delete;

  // Where the streams' sound comes from, from now on.
  void Deliver(SoundStage& stage) override;
  // Whether anything sounds on `stream`: it is uncorked and fed from the
  // stage, or corked and its queued sound dropped. Called after every change
  // to the stream's voices: a stream that already flows has what it queued
  // replaced by sound mixed afresh, so that the change is heard at once.
  void SetSounding(Stream stream, bool sounding) override;
  // The rows' sound queued for the server, up to 100 ms of it, is mixed
  // again from where each block of it began and written over what was
  // queued: the server takes what it has not yet read, and PulseAudio rewinds
  // its sink for what it had.
  bool Remix(Stream stream) override;
  // Asks the server how the alarm's stream and its output stand in the
  // mixer; the answer is in Hearing() a moment later (a few milliseconds on
  // a server that answers at all), kUnknown until then.
  void CheckAlarmHearing() override;
  AlarmHearing Hearing() override;

 private:
  PulseDelivery() = default;

  // Everything below runs on libpulse's thread, or with its lock held.
  void Connect();
  // Tells Open how the first connection ended; nothing later.
  void Settle(Opening outcome);
  void GiveUpOpening();
  void Disconnect();
  // Tries again a little later, after the server went away or did not answer.
  void Reconnect();
  // Gives up an attempt the server left unanswered, and waits longer on the
  // next.
  void GiveUpAttempt();
  // Reconnect, once libpulse is out of the callback that saw the failure:
  // a context or stream let go inside its own callback is still used by
  // libpulse when the callback returns.
  void ReconnectSoon();
  void OpenStreams();
  void ApplySounding(Stream stream);
  // Corks the stream and drops what it queued.
  void Silence(Stream stream);
  // Queues the first sound behind a lead-in of silence, then uncorks.
  void Start(Stream stream);
  // Replaces what the flowing streams queued with sound mixed afresh.
  void Replace();
  // The sound the server holds ahead of a stream.
  static size_t TargetBytes();
  // The silence a stream starts with: as much as its sink holds at most.
  size_t LeadInBytes(Stream stream) const;
  // Has the latency of the sink `stream` plays on read, for the next start.
  void AskSinkLatency(pa_stream* stream);
  void WriteSilence(Stream stream, size_t bytes);
  // Writes the next `bytes` of the stage's sound, placed by `seek` and
  // `offset`.
  void Write(Stream stream, size_t bytes, pa_seek_mode_t seek, int64_t offset = 0);
  void Feed(Stream stream, size_t bytes);
  // Asks for the alarm's stream's mixer level, then its output's, once the
  // stream is connected, if CheckAlarmHearing was ever called.
  void AskForAlarmHearing();
  // Runs `what` on libpulse's thread after `delay`, replacing any such wait.
  void After(std::chrono::milliseconds delay, void (PulseDelivery::*what)());
  void CancelTimer();
  // Checks now and then, for as long as the delivery lives, that a flowing
  // stream still hears from the server.
  void WatchForStalls();
  bool Stalled() const;

  static void OnContextState(pa_context* context, void* self);
  static void OnStreamState(pa_stream* stream, void* self);
  static void OnSinkInfo(pa_context* context, const pa_sink_info* info, int end, void* self);
  static void OnWritable(pa_stream* stream, size_t bytes, void* self);
  static void OnAlarmStreamInfo(pa_context* context, const pa_sink_input_info* info, int eol,
                                void* self);
  static void OnAlarmOutputInfo(pa_context* context, const pa_sink_info* info, int eol, void* self);
  static void OnTimer(pa_mainloop_api* api, pa_time_event* event, const struct timeval* when,
                      void* self);
  static void OnWatchdog(pa_mainloop_api* api, pa_time_event* event, const struct timeval* when,
                         void* self);
  size_t IndexOf(Stream stream) const { return stream == Stream::kSounds ? 0 : 1; }

  SoundStage* stage_ = nullptr;
  pa_threaded_mainloop* mainloop_ = nullptr;
  pa_context* context_ = nullptr;
  std::array<pa_stream*, 2> streams_{};
  std::array<bool, 2> sounding_{};
  std::array<bool, 2> flowing_{};
  // The latency each stream's sink was configured to, as last read; until
  // then, as long as a sink holds when a recording asks 20 ms of it.
  static constexpr pa_usec_t kUnknownSinkLatencyUs = 20'000;
  std::array<pa_usec_t, 2> sink_latency_us_{kUnknownSinkLatencyUs, kUnknownSinkLatencyUs};
  pa_time_event* timer_ = nullptr;
  pa_time_event* watchdog_ = nullptr;
  // When the server last asked for sound, or a stream last began to flow.
  std::chrono::steady_clock::time_point last_request_;
  // How long the next attempt to connect may go unanswered: the first after
  // a server went away is given up soon, so that a server that hung during
  // it holds nothing.
  static constexpr std::chrono::milliseconds kAnswerBound{1000};
  std::chrono::milliseconds answer_bound_ = kAnswerBound;
  void (PulseDelivery::*timer_action_)() = nullptr;
  // The last check of the alarm's hearing, and the stream's level it found.
  AlarmHearing hearing_ = AlarmHearing::kUnknown;
  bool hearing_asked_ = false;
  MixerLevel alarm_level_;
  // Where the first connection's outcome goes, while Open waits for it.
  std::optional<Opening>* first_outcome_ = nullptr;
};

}  // namespace lullbrook
