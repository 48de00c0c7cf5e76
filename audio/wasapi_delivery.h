#pragma once

#include <guiddef.h>

#include <chrono>
#include <memory>
#include <thread>

#include "audio/alarm_hearing.h"
#include "audio/output_streams.h"
#include "audio/sound_stage.h"
#include "audio/stream_delivery.h"

namespace lullbrook {

// Each stream's audio session, the same at every start, under which Windows
// keeps the volume and mute the user gives it; the alarm's is its own, so
// that what the user sets for the sounds never reaches the alarm.
inline constexpr GUID kSoundsSessionId = {
    0x85dae3cd, 0xc2c2, 0x4cd3, {0x94, 0x45, 0x20, 0x45, 0x15, 0x31, 0xb9, 0xb4}};
inline constexpr GUID kAlarmSessionId = {
    0x09b6442a, 0x4324, 0x4784, {0xa5, 0x09, 0xb8, 0x05, 0xe9, 0xda, 0xd6, 0x2b}};

// Hands the sound stage's two streams to Windows' default output through
// WASAPI in shared mode, each in an audio session of its own, so that the
// volume mixer shows the alarm apart from the sounds. One thread of its own
// renders both streams, woken by Windows when a stream has room. A stream is
// stopped while nothing sounds on it, so that Windows does no work for the
// program and the thread sleeps. When the default output changes or goes
// away, both streams are opened again on the new default, or, while there is
// none, tried again now and then; the voices live in the stage and sound on
// as soon as an output is there. No call waits on Windows: they leave their
// change to the thread and return.
class WasapiDelivery final : public StreamDelivery {
 public:
  // Opens both streams on the default output and waits up to `bound` for
  // that: the delivery when it was done; otherwise nothing, and `opening`
  // says whether no output was there (or it refused the streams) or Windows
  // did not answer in time.
  static std::unique_ptr<WasapiDelivery> Open(std::chrono::milliseconds bound, Opening& opening);
  // Stops the thread, which lets the output go.
  ~WasapiDelivery() override;
  WasapiDelivery(const WasapiDelivery&) = delete;
  WasapiDelivery& operator=(const WasapiDelivery&) = delete;

  // Where the streams' sound comes from, from now on.
  void Deliver(SoundStage& stage) override;
  // Whether anything sounds on `stream`: it is started, its first sound
  // already queued, or stopped and its queued sound dropped. A change on a
  // stream that flows is heard once the little it queued has played (its
  // buffer, 40 ms): shared mode cannot take back what it was given.
  void SetSounding(Stream stream, bool sounding) override;
  // Nothing to do: a change of volume or rate, too, is heard once the
  // buffer has played.
  bool Remix(Stream) override { return false; }
  // Reads the alarm's session's volume and mute and the output's master
  // volume and mute, never changing them; the answer is in Hearing() a
  // moment later, kUnknown until then.
  void CheckAlarmHearing() override;
  AlarmHearing Hearing() override;

 private:
  class Renderer;
  WasapiDelivery(std::shared_ptr<Renderer> renderer, std::thread thread);

  std::shared_ptr<Renderer> renderer_;
  std::thread thread_;
};

}  // namespace lullbrook
