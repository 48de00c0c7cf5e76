#pragma once

#include <string_view>

namespace lullbrook {

// Hands a web address to the desktop's default handler (normally the browser)
// and returns without waiting for it. The desktop reports its own failures, if
// at all; the program shows nothing and goes on. Needs a QGuiApplication on
// Linux; on Windows the shell opens it (ShellExecuteW).
void OpenAddressWithDesktop(std::string_view address);

}  // namespace lullbrook
