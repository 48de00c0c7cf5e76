/*
 * Turns the rows' and the alarm's state into a reason text and hands it to a SuspendInhibitor, so
 * the block follows them only as often as Follow is called after a change.
 */
#include "app/keep_awake.h"

#include "desktop/identity.h"

namespace lullbrook {

KeepAwake::KeepAwake(const SoundRows& rows, const AlarmClock& alarm, Buses buses)
    : rows_(rows), alarm_(alarm) {
  // Then inhibitor_ stays null, and Follow changes nothing whatever Reason says.
  if (buses == Buses::kNone && kSuspendBlockNeedsBuses) return;
  inhibitor_ = std::make_unique<SuspendInhibitor>(kApplicationName);
  Follow();
}

void KeepAwake::Follow() {
  if (inhibitor_) inhibitor_->Want(Reason());
}

std::string KeepAwake::Reason() const {
  if (rows_.AnyRowPlaying()) return "Playing sounds";
  switch (alarm_.state()) {
    case AlarmState::kOff:
      return "";
    case AlarmState::kSet:
    case AlarmState::kTargetPassed:
      return "Alarm set for " + alarm_.SetForText();
    case AlarmState::kSnoozed:
      return "Alarm snoozed until " + alarm_.DueText();
    case AlarmState::kRinging:
      // A beep that rings on with nobody there must not be cut by a suspend.
      return "Alarm ringing";
  }
  return "";
}

}  // namespace lullbrook
