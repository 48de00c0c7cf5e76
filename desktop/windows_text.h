#pragma once

#include <windows.h>

#include <string>
#include <string_view>

namespace lullbrook {

// The program's text is UTF-8; Windows' wide calls take UTF-16.

// `text` in UTF-16; empty where it is not UTF-8.
std::wstring WideOf(std::string_view text);

// `text` in UTF-8.
std::string Utf8Of(std::wstring_view text);

// What Windows says of the error `code`, in one line without a full stop:
// "Access is denied".
std::string SystemMessage(DWORD code);

}  // namespace lullbrook
