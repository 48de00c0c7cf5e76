#pragma once

#include <windows.h>

#include <string>

#include "platform/wide_text.h"

namespace lullbrook {

// What Windows says of the error `code`, in one line without a full stop:
// "Access is denied".
std::string SystemMessage(DWORD code);

}  // namespace lullbrook
