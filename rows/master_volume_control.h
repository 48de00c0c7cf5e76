#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "ui/handles.h"
#include "ui/toolkit.h"

namespace lullbrook {

class SoundRows;

// The rows' master volume in the window, offered where no control has to
// move: the VOLUME caption's context menu (a right click: "All sounds at
// 100%" down to "All sounds at 0%", the level in force checked), the mouse
// wheel over the caption, and Ctrl+Up and Ctrl+Down anywhere in the window.
// The caption's tooltip, and what a screen reader says of it after its
// name, give the level: "All sounds at 80%". The value itself is the rows'
// (SoundRows::MasterVolume), so that the media player's Volume and the
// window always agree.
class MasterVolumeControl {
 public:
  // A notch of the wheel, or a press of the keys, moves the level this much.
  static constexpr double kStep = 0.05;
  // What the keys are, written as the toolkit takes them.
  static constexpr const char* kLouderKeys = "Ctrl+Up";
  static constexpr const char* kQuieterKeys = "Ctrl+Down";

  // `caption` is the VOLUME caption in `window`; `changed` runs after every
  // change made here, for the program to follow it.
  MasterVolumeControl(Toolkit& toolkit, SoundRows& rows, WindowId window, ControlId caption,
                      std::function<void()> changed);
  MasterVolumeControl(const MasterVolumeControl&) = delete;
  MasterVolumeControl& operator=(const MasterVolumeControl&) = delete;

  // Says the rows' master volume on the caption, if it changed since last
  // said, whoever changed it.
  void Show();
  // "All sounds at 80%": the master volume to the nearest percent.
  static std::string Words(double volume);

 private:
  std::vector<MenuEntry> Entries() const;
  // Sets the master volume, says it, and lets the program follow.
  void Set(double volume);
  void Step(int32_t steps);

  Toolkit& toolkit_;
  SoundRows& rows_;
  ControlId caption_;
  std::function<void()> changed_;
  std::string shown_;
};

}  // namespace lullbrook
