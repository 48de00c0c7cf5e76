#pragma once

#include "app/main_window.h"
#include "platform/toolkit.h"

namespace lullbrook::testing {

// MainWindow with the pictures and the five rows' controls alone, each
// chooser filled and on its first entry: what the rows' handlers reach.
// False when no window could be made.
[[nodiscard]] inline bool OpenWindowWithRowControls(Toolkit& toolkit) {
  LoadPictures(toolkit);
  if (!OpenMainWindow(toolkit)) return false;
  CreateRowControls(toolkit);
  FillSoundChoosers(toolkit);
  return true;
}

}  // namespace lullbrook::testing
