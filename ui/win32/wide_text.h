#pragma once

// The program speaks UTF-8; Win32 speaks UTF-16.

#include <string>
#include <string_view>

#include "platform/wide_text.h"

namespace lullbrook {

// Edit controls break lines only at CR LF; a lone LF would show as nothing.
std::wstring WideWithCrLf(std::string_view text);
// What an edit control holds, with its CR LF read back as LF.
std::string NarrowWithLf(std::wstring_view text);

}  // namespace lullbrook
