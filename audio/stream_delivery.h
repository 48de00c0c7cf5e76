#pragma once

#include <chrono>
#include <memory>

#include "audio/alarm_hearing.h"
#include "audio/output_streams.h"
#include "audio/sound_stage.h"

namespace lullbrook {

// Takes the sound stage's two streams to the system's sound: to a
// PulseAudio-protocol server on Linux (PulseDelivery), to the default output
// through WASAPI on Windows (WasapiDelivery). Where none opens for want of a
// server or an output, OpenAL Soft's own output plays the sound instead.
class StreamDelivery {
 public:
  // What came of the first connection.
  enum class Opening { kReady, kNoServer, kNoAnswer };

  // Connects to the system's sound and waits up to `bound` for it to answer:
  // the delivery when it did; otherwise nothing, and `opening` says whether
  // nothing was there to connect to or it did not answer in time.
  static std::unique_ptr<StreamDelivery> Open(std::chrono::milliseconds bound, Opening& opening);
  virtual ~StreamDelivery() = default;

  // Where the streams' sound comes from, from now on.
  virtual void Deliver(SoundStage& stage) = 0;
  // Whether anything sounds on `stream`; called after every change to the
  // stream's voices, so that the change is heard at once.
  virtual void SetSounding(Stream stream, bool sounding) = 0;
  // Has a change of volume or rate, or a voice freed, on a sounding
  // `stream` heard at once where the delivery can: what it already queued
  // is mixed again, going on from the same places in the sounds. Whether it
  // could; where it could not, a volume or rate follows what was queued.
  virtual bool Remix(Stream stream) = 0;
  // Asks how the alarm's stream and its output stand in the system's mixer;
  // the answer is in Hearing() a moment later, kUnknown until then.
  virtual void CheckAlarmHearing() = 0;
  virtual AlarmHearing Hearing() = 0;
};

}  // namespace lullbrook
