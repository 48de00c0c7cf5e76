#pragma once

namespace lullbrook {

// Qt's accessibility bridge, which lets screen readers reach the windows over
// AT-SPI, asks the session bus where the accessibility bus is and waits for
// the answer: a session bus that takes connections and never answers would
// hold the program from its first window on. Called once the QApplication
// exists and before any window does, this leaves the bridge out of this run,
// so that nothing of Qt waits on the session bus; the next run has it again.
void LeaveOutAccessibilityBridge();

}  // namespace lullbrook
