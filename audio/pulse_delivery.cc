#include "audio/pulse_delivery.h"

#include <algorithm>
#include <cstring>
#include <string>
#include <string_view>

#include "desktop/identity.h"

namespace lullbrook {
namespace {

using std::chrono::milliseconds;

// After a server went away, the next attempt comes this much later; an
// attempt that a server does not answer within the bound is given up and
// made again, so that a server that hung during one attempt holds nothing.
constexpr milliseconds kRetryDelay{250};
// A server that is only slow (a busy machine starting it) gets longer on the
// next attempt, up to this; no longer, so that a server started beside one
// that hung still answers the next attempt within a couple of seconds.
constexpr milliseconds kLongestAnswerBound{2000};

// A server that stops answering once connected (stopped, or hung) sends no
// more requests for sound, and nothing else tells libpulse: a stream that
// flows and has heard no request for this long is taken for a lost server.
constexpr milliseconds kStallBound{1500};
constexpr milliseconds kStallCheck{500};

// Now, plus `delay`, as libpulse's main loop measures its timers.
timeval FromNow(milliseconds delay) {
  timeval when;
  pa_timeval_add(pa_gettimeofday(&when), static_cast<pa_usec_t>(delay.count()) * PA_USEC_PER_MSEC);
  return when;
}

// 16-bit stereo at the mixer's rate: what the mixer writes, the written
// levels exactly, half the bytes of floats. The server converts it to its
// own rate and format once, at the end.
constexpr pa_sample_spec kSampleSpec = {PA_SAMPLE_S16NE, MixerDevice::kMixerRate, 2};
// How much sound the server holds ahead of each stream: a busy machine has
// this long to let libpulse's thread render the next request. A change is
// heard at once all the same: what is queued is replaced by sound mixed
// afresh.
constexpr pa_usec_t kTargetLatencyUs = 100'000;

// How little the server asks for at a time.
constexpr pa_usec_t kRequestUs = 10'000;

// Properties shared by the connection and both streams.
void NameProgram(pa_proplist* properties) {
  pa_proplist_sets(properties, PA_PROP_APPLICATION_NAME, std::string(kApplicationName).c_str());
  pa_proplist_sets(properties, PA_PROP_APPLICATION_ID, std::string(kApplicationId).c_str());
  pa_proplist_sets(properties, PA_PROP_APPLICATION_ICON_NAME, std::string(kApplicationId).c_str());
}

pa_proplist* StreamProperties(Stream stream) {
  pa_proplist* properties = pa_proplist_new();
  NameProgram(properties);
  const bool alarm = stream == Stream::kAlarm;
  pa_proplist_sets(properties, PA_PROP_MEDIA_NAME,
                   std::string(alarm ? kAlarmStreamName : kSoundsStreamName).c_str());
  if (alarm) {
    pa_proplist_sets(properties, PA_PROP_APPLICATION_ID,
                     std::string(kAlarmStreamApplicationId).c_str());
  }
  return properties;
}

// The sink PulseAudio makes when it finds no device.
constexpr std::string_view kNoDeviceSink = "auto_null";

void Drop(pa_operation* operation) {
  if (operation != nullptr) pa_operation_unref(operation);
}

}  // namespace

std::unique_ptr<StreamDelivery> StreamDelivery::Open(milliseconds bound, Opening& opening) {
  return PulseDelivery::Open(bound, opening);
}

std::unique_ptr<PulseDelivery> PulseDelivery::Open(milliseconds bound, Opening& opening) {
  std::unique_ptr<PulseDelivery> delivery(new PulseDelivery());
  opening = Opening::kNoServer;
  delivery->mainloop_ = pa_threaded_mainloop_new();
  if (delivery->mainloop_ == nullptr) return nullptr;
  if (pa_threaded_mainloop_start(delivery->mainloop_) < 0) return nullptr;
  std::optional<Opening> outcome;
  pa_threaded_mainloop_lock(delivery->mainloop_);
  delivery->first_outcome_ = &outcome;
  delivery->WatchForStalls();
  delivery->Connect();
  // The first attempt alone is bounded by `bound`.
  delivery->After(bound, &PulseDelivery::GiveUpOpening);
  while (!outcome) pa_threaded_mainloop_wait(delivery->mainloop_);
  delivery->first_outcome_ = nullptr;
  if (*outcome == Opening::kReady) delivery->CancelTimer();
  pa_threaded_mainloop_unlock(delivery->mainloop_);
  opening = *outcome;
  if (*outcome != Opening::kReady) return nullptr;
  return delivery;
}

PulseDelivery::~PulseDelivery() {
  if (mainloop_ == nullptr) return;
  pa_threaded_mainloop_lock(mainloop_);
  CancelTimer();
  if (watchdog_ != nullptr) pa_threaded_mainloop_get_api(mainloop_)->time_free(watchdog_);
  Disconnect();
  pa_threaded_mainloop_unlock(mainloop_);
  pa_threaded_mainloop_stop(mainloop_);
  pa_threaded_mainloop_free(mainloop_);
}

void PulseDelivery::Deliver(SoundStage& stage) {
  pa_threaded_mainloop_lock(mainloop_);
  stage_ = &stage;
  pa_threaded_mainloop_unlock(mainloop_);
}

void PulseDelivery::SetSounding(Stream stream, bool sounding) {
  pa_threaded_mainloop_lock(mainloop_);
  sounding_[IndexOf(stream)] = sounding;
  ApplySounding(stream);
  pa_threaded_mainloop_unlock(mainloop_);
}

bool PulseDelivery::Remix(Stream stream) {
  pa_threaded_mainloop_lock(mainloop_);
  const size_t frame_bytes = pa_frame_size(&kSampleSpec);
  size_t bytes = 0;
  if (stage_ != nullptr && flowing_[IndexOf(stream)] && stream == Stream::kSounds) {
    const int32_t frames = stage_->GoBack(static_cast<int32_t>(TargetBytes() / frame_bytes));
    bytes = static_cast<size_t>(frames) * frame_bytes;
    if (bytes > 0) Write(stream, bytes, PA_SEEK_RELATIVE, -static_cast<int64_t>(bytes));
  }
  pa_threaded_mainloop_unlock(mainloop_);
  return bytes > 0;
}

void PulseDelivery::Settle(Opening outcome) {
  if (first_outcome_ == nullptr) return;
  *first_outcome_ = outcome;
  pa_threaded_mainloop_signal(mainloop_, 0);
}

void PulseDelivery::GiveUpOpening() { Settle(Opening::kNoAnswer); }

void PulseDelivery::Connect() {
  pa_proplist* properties = pa_proplist_new();
  NameProgram(properties);
  context_ = pa_context_new_with_proplist(pa_threaded_mainloop_get_api(mainloop_),
                                          std::string(kApplicationName).c_str(), properties);
  pa_proplist_free(properties);
  if (context_ == nullptr) return Reconnect();
  pa_context_set_state_callback(context_, &PulseDelivery::OnContextState, this);
  if (pa_context_connect(context_, nullptr, PA_CONTEXT_NOAUTOSPAWN, nullptr) < 0) {
    return Reconnect();
  }
  After(answer_bound_, &PulseDelivery::GiveUpAttempt);
}

void PulseDelivery::GiveUpAttempt() {
  answer_bound_ = std::min(2 * answer_bound_, kLongestAnswerBound);
  Reconnect();
}

void PulseDelivery::Disconnect() {
  for (pa_stream*& stream : streams_) {
    if (stream == nullptr) continue;
    pa_stream_set_state_callback(stream, nullptr, nullptr);
    pa_stream_set_write_callback(stream, nullptr, nullptr);
    pa_stream_disconnect(stream);
    pa_stream_unref(stream);
    stream = nullptr;
  }
  flowing_ = {};
  for (Stream stream : {Stream::kSounds, Stream::kAlarm}) {
    if (stage_ != nullptr) stage_->SetTaken(stream, false);
  }
  if (context_ == nullptr) return;
  pa_context_set_state_callback(context_, nullptr, nullptr);
  pa_context_disconnect(context_);
  pa_context_unref(context_);
  context_ = nullptr;
}

void PulseDelivery::ReconnectSoon() { After(milliseconds(0), &PulseDelivery::Reconnect); }

void PulseDelivery::Reconnect() {
  Disconnect();
  if (first_outcome_ != nullptr) return Settle(Opening::kNoServer);
  After(kRetryDelay, &PulseDelivery::Connect);
}

void PulseDelivery::OpenStreams() {
  pa_channel_map stereo;
  pa_channel_map_init_stereo(&stereo);
  pa_buffer_attr buffer = {static_cast<uint32_t>(-1), 0, static_cast<uint32_t>(-1),
                           static_cast<uint32_t>(-1), static_cast<uint32_t>(-1)};
  buffer.tlength = static_cast<uint32_t>(pa_usec_to_bytes(kTargetLatencyUs, &kSampleSpec));
  buffer.minreq = static_cast<uint32_t>(pa_usec_to_bytes(kRequestUs, &kSampleSpec));
  for (Stream kind : {Stream::kSounds, Stream::kAlarm}) {
    pa_proplist* properties = StreamProperties(kind);
    pa_stream* stream =
        pa_stream_new_with_proplist(context_, pa_proplist_gets(properties, PA_PROP_MEDIA_NAME),
                                    &kSampleSpec, &stereo, properties);
    pa_proplist_free(properties);
    if (stream == nullptr) return ReconnectSoon();
    streams_[IndexOf(kind)] = stream;
    pa_stream_set_state_callback(stream, &PulseDelivery::OnStreamState, this);
    pa_stream_set_write_callback(stream, &PulseDelivery::OnWritable, this);
    // Movable, following the default output: no device named, no
    // PA_STREAM_DONT_MOVE. No volume and no mute either: the server gives
    // the stream what the user last set for it.
    if (pa_stream_connect_playback(stream, nullptr, &buffer, PA_STREAM_START_CORKED, nullptr,
                                   nullptr) < 0) {
      return ReconnectSoon();
    }
  }
}

void PulseDelivery::ApplySounding(Stream stream) {
  const size_t index = IndexOf(stream);
  pa_stream* connected = streams_[index];
  if (stage_ == nullptr || connected == nullptr ||
      pa_stream_get_state(connected) != PA_STREAM_READY) {
    return;
  }
  if (sounding_[index] == flowing_[index]) {
    if (flowing_[index]) Replace();
    return;
  }
  flowing_[index] = sounding_[index];
  if (!flowing_[index]) return Silence(stream);
  // The other stream, if it flows, holds sound mixed earlier: it is mixed
  // afresh too, so that the two play what was limited together. Otherwise
  // the mix starts from silence, with nothing of an earlier sound left in it.
  stage_->SetTaken(stream, true);
  const Stream other = stream == Stream::kSounds ? Stream::kAlarm : Stream::kSounds;
  if (flowing_[IndexOf(other)]) {
    stage_->SetTaken(other, true);
    Write(other, TargetBytes(), PA_SEEK_RELATIVE_ON_READ);
  } else {
    stage_->StartFromSilence();
  }
  Start(stream);
}

void PulseDelivery::Silence(Stream stream) {
  pa_stream* connected = streams_[IndexOf(stream)];
  // Sound queued before a cork is dropped, so that nothing stale plays.
  Drop(pa_stream_cork(connected, 1, nullptr, nullptr));
  Drop(pa_stream_flush(connected, nullptr, nullptr));
  stage_->SetTaken(stream, false);
  // The sink's latency may have changed meanwhile; the next start reads it.
  AskSinkLatency(connected);
}

void PulseDelivery::Start(Stream stream) {
  pa_stream* connected = streams_[IndexOf(stream)];
  // Uncorking has the server rewind its sink by as much as the sink holds,
  // to mix the stream in at once: what the sink already handed on (to a
  // recording of it) is not handed on again, so the stream's first samples
  // there would be lost. The stream starts with that much silence, already
  // queued with the sound behind it, so the rewind takes only silence.
  Drop(pa_stream_flush(connected, nullptr, nullptr));
  WriteSilence(stream, LeadInBytes(stream));
  Write(stream, TargetBytes(), PA_SEEK_RELATIVE);
  Drop(pa_stream_cork(connected, 0, nullptr, nullptr));
  last_request_ = std::chrono::steady_clock::now();
}

void PulseDelivery::Replace() {
  // Written where the server reads next: what was queued beyond it goes, and
  // the change is heard after the sink's own latency. The sound jumps ahead
  // by what was queued, once.
  for (Stream each : {Stream::kSounds, Stream::kAlarm}) {
    if (flowing_[IndexOf(each)]) stage_->SetTaken(each, true);
  }
  for (Stream each : {Stream::kSounds, Stream::kAlarm}) {
    if (flowing_[IndexOf(each)]) Write(each, TargetBytes(), PA_SEEK_RELATIVE_ON_READ);
  }
}

size_t PulseDelivery::TargetBytes() { return pa_usec_to_bytes(kTargetLatencyUs, &kSampleSpec); }

size_t PulseDelivery::LeadInBytes(Stream stream) const {
  return pa_usec_to_bytes(std::min(sink_latency_us_[IndexOf(stream)], kTargetLatencyUs),
                          &kSampleSpec);
}

void PulseDelivery::AskSinkLatency(pa_stream* stream) {
  const uint32_t sink = pa_stream_get_device_index(stream);
  if (sink == PA_INVALID_INDEX) return;
  Drop(pa_context_get_sink_info_by_index(context_, sink, &PulseDelivery::OnSinkInfo, this));
}

void PulseDelivery::OnSinkInfo(pa_context*, const pa_sink_info* info, int end, void* self) {
  auto* delivery = static_cast<PulseDelivery*>(self);
  if (end != 0 || info == nullptr) return;
  // A sink of fixed latency says 0 for the latency it was configured to.
  const pa_usec_t latency = std::max(info->configured_latency, info->latency);
  for (Stream kind : {Stream::kSounds, Stream::kAlarm}) {
    pa_stream* stream = delivery->streams_[delivery->IndexOf(kind)];
    if (stream != nullptr && pa_stream_get_device_index(stream) == info->index) {
      delivery->sink_latency_us_[delivery->IndexOf(kind)] = latency;
    }
  }
}

void PulseDelivery::WriteSilence(Stream stream, size_t bytes) {
  if (bytes == 0) return;
  pa_stream* connected = streams_[IndexOf(stream)];
  void* data = nullptr;
  if (pa_stream_begin_write(connected, &data, &bytes) < 0 || data == nullptr) return;
  std::memset(data, 0, bytes);
  pa_stream_write(connected, data, bytes, nullptr, 0, PA_SEEK_RELATIVE);
}

void PulseDelivery::Feed(Stream stream, size_t bytes) {
  if (!flowing_[IndexOf(stream)] || bytes == static_cast<size_t>(-1) || bytes == 0) return;
  Write(stream, bytes, PA_SEEK_RELATIVE);
}

void PulseDelivery::Write(Stream stream, size_t bytes, pa_seek_mode_t seek, int64_t offset) {
  pa_stream* connected = streams_[IndexOf(stream)];
  void* data = nullptr;
  if (pa_stream_begin_write(connected, &data, &bytes) < 0 || data == nullptr) return;
  const size_t frame_bytes = pa_frame_size(&kSampleSpec);
  bytes -= bytes % frame_bytes;
  stage_->Pull(stream, std::span(static_cast<int16_t*>(data), bytes / sizeof(int16_t)));
  pa_stream_write(connected, data, bytes, nullptr, offset, seek);
}

void PulseDelivery::CheckAlarmHearing() {
  pa_threaded_mainloop_lock(mainloop_);
  hearing_ = AlarmHearing::kUnknown;
  hearing_asked_ = true;
  AskForAlarmHearing();
  pa_threaded_mainloop_unlock(mainloop_);
}

void PulseDelivery::AskForAlarmHearing() {
  pa_stream* alarm = streams_[IndexOf(Stream::kAlarm)];
  if (!hearing_asked_ || alarm == nullptr || pa_stream_get_state(alarm) != PA_STREAM_READY) return;
  Drop(pa_context_get_sink_input_info(context_, pa_stream_get_index(alarm),
                                      &PulseDelivery::OnAlarmStreamInfo, this));
}

AlarmHearing PulseDelivery::Hearing() {
  pa_threaded_mainloop_lock(mainloop_);
  const AlarmHearing hearing = hearing_;
  pa_threaded_mainloop_unlock(mainloop_);
  return hearing;
}

void PulseDelivery::OnAlarmStreamInfo(pa_context* context, const pa_sink_input_info* info, int eol,
                                      void* self) {
  if (eol != 0 || info == nullptr) return;
  auto* delivery = static_cast<PulseDelivery*>(self);
  delivery->alarm_level_ = {pa_cvolume_max(&info->volume), info->mute != 0};
  if (info->sink == PA_INVALID_INDEX) {
    delivery->hearing_ = HearingOf(delivery->alarm_level_, nullptr);
    return;
  }
  Drop(pa_context_get_sink_info_by_index(context, info->sink, &PulseDelivery::OnAlarmOutputInfo,
                                         self));
}

void PulseDelivery::OnAlarmOutputInfo(pa_context*, const pa_sink_info* info, int eol, void* self) {
  if (eol > 0) return;  // the end of the answer
  auto* delivery = static_cast<PulseDelivery*>(self);
  // A stream's output that is gone (an error, eol < 0), PulseAudio's stand-in
  // when it finds no device, and an output whose port (the headphones'
  // socket) has nothing plugged in all play to no one.
  const bool device =
      eol == 0 && info != nullptr && std::string_view(info->name) != kNoDeviceSink &&
      (info->active_port == nullptr || info->active_port->available != PA_PORT_AVAILABLE_NO);
  const MixerLevel output =
      device ? MixerLevel{pa_cvolume_max(&info->volume), info->mute != 0} : MixerLevel{};
  delivery->hearing_ = HearingOf(delivery->alarm_level_, device ? &output : nullptr);
}

void PulseDelivery::After(milliseconds delay, void (PulseDelivery::*what)()) {
  CancelTimer();
  pa_mainloop_api* api = pa_threaded_mainloop_get_api(mainloop_);
  const timeval when = FromNow(delay);
  timer_action_ = what;
  timer_ = api->time_new(api, &when, &PulseDelivery::OnTimer, this);
}

void PulseDelivery::WatchForStalls() {
  pa_mainloop_api* api = pa_threaded_mainloop_get_api(mainloop_);
  const timeval when = FromNow(kStallCheck);
  watchdog_ = api->time_new(api, &when, &PulseDelivery::OnWatchdog, this);
}

bool PulseDelivery::Stalled() const {
  const bool flowing = flowing_[0] || flowing_[1];
  return flowing && std::chrono::steady_clock::now() - last_request_ > kStallBound;
}

void PulseDelivery::CancelTimer() {
  if (timer_ == nullptr) return;
  pa_mainloop_api* api = pa_threaded_mainloop_get_api(mainloop_);
  api->time_free(timer_);
  timer_ = nullptr;
}

void PulseDelivery::OnContextState(pa_context* context, void* self) {
  auto* delivery = static_cast<PulseDelivery*>(self);
  switch (pa_context_get_state(context)) {
    case PA_CONTEXT_READY:
      delivery->CancelTimer();
      delivery->answer_bound_ = kAnswerBound;
      delivery->Settle(Opening::kReady);
      delivery->OpenStreams();
      return;
    case PA_CONTEXT_FAILED:
    case PA_CONTEXT_TERMINATED:
      delivery->ReconnectSoon();
      return;
    default:
      return;
  }
}

void PulseDelivery::OnStreamState(pa_stream* stream, void* self) {
  auto* delivery = static_cast<PulseDelivery*>(self);
  switch (pa_stream_get_state(stream)) {
    case PA_STREAM_READY:
      // The sink's latency, for the first start.
      delivery->AskSinkLatency(stream);
      for (Stream kind : {Stream::kSounds, Stream::kAlarm}) {
        if (delivery->streams_[delivery->IndexOf(kind)] == stream) delivery->ApplySounding(kind);
      }
      // A check asked for before the stream was there, or on an earlier
      // server, is answered by this one.
      if (delivery->streams_[delivery->IndexOf(Stream::kAlarm)] == stream)
        delivery->AskForAlarmHearing();
      return;
    case PA_STREAM_FAILED:
    case PA_STREAM_TERMINATED:
      delivery->ReconnectSoon();
      return;
    default:
      return;
  }
}

void PulseDelivery::OnWritable(pa_stream* stream, size_t bytes, void* self) {
  auto* delivery = static_cast<PulseDelivery*>(self);
  delivery->last_request_ = std::chrono::steady_clock::now();
  for (Stream kind : {Stream::kSounds, Stream::kAlarm}) {
    if (delivery->streams_[delivery->IndexOf(kind)] == stream) delivery->Feed(kind, bytes);
  }
}

void PulseDelivery::OnTimer(pa_mainloop_api* api, pa_time_event* event, const timeval*,
                            void* self) {
  auto* delivery = static_cast<PulseDelivery*>(self);
  api->time_free(event);
  delivery->timer_ = nullptr;
  (delivery->*delivery->timer_action_)();
}

void PulseDelivery::OnWatchdog(pa_mainloop_api* api, pa_time_event* event, const timeval*,
                               void* self) {
  auto* delivery = static_cast<PulseDelivery*>(self);
  if (delivery->Stalled()) delivery->Reconnect();
  const timeval when = FromNow(kStallCheck);
  api->time_restart(event, &when);
}

}  // namespace lullbrook
