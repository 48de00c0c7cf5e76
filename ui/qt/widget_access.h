#pragma once

#include <QWidget>

#include "ui/toolkit.h"

namespace lullbrook {

// The Qt widget behind a window or control number, or null. Only for tests
// and tools that must reach a real widget (to click it or grab its pixels);
// the program itself addresses everything by number.
QWidget* WindowWidget(const Toolkit& toolkit, WindowId window);
QWidget* ControlWidget(const Toolkit& toolkit, ControlId control);

}  // namespace lullbrook
