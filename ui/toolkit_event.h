#pragma once

#include <cstdint>

#include "ui/handles.h"

namespace lullbrook {

// What the event queue carries.
enum class EventKind {
  kControl,       // a user gesture on a control: click, selection change, slider move
  kCloseRequest,  // the close box, the window menu's Close, or the desktop's shortcut
  kTimer,         // a repeating window timer elapsed
  kMediaKey,      // a media key pressed while one of the program's windows is active
};

// The media keys a kMediaKey event carries. Only a back end whose system
// hands the keys to the active window raises them (Win32); on Linux the
// desktop's media player bus carries them instead.
enum class MediaKey : int32_t { kPlayPause, kPlay, kPause, kStop };

// One queued event: its kind, the window it belongs to, and the number of the
// control (kControl), timer (kTimer) or media key (kMediaKey) that raised it;
// `number` is -1 for a close request.
struct ToolkitEvent {
  EventKind kind;
  WindowId window;
  int32_t number;

  // The control of a kControl event, the timer of a kTimer event.
  ControlId control() const { return {number}; }
  TimerId timer() const { return {number}; }
  // The key of a kMediaKey event.
  MediaKey media_key() const { return static_cast<MediaKey>(number); }

  friend bool operator==(const ToolkitEvent&, const ToolkitEvent&) = default;
};

}  // namespace lullbrook
