#pragma once

#include <functional>

#include "app/program.h"
#include "desktop/single_instance.h"

namespace lullbrook {

// Runs the program on this machine's windows, sound and services, for the
// launch that holds `single_instance`: started by the login without its
// window (`background`) or not, its window shown again whenever a later
// launch asks. `run` runs the program made while it watches what ends a
// session the usual way (signals, the session's end, the display's loss),
// and gives its exit code.
int RunProgram(SingleInstance& single_instance, bool background,
               const std::function<int(Program& program)>& run);

}  // namespace lullbrook
