#pragma once

// The program's text is UTF-8; Windows' wide calls take UTF-16. Windows only.

#include <string>
#include <string_view>

namespace lullbrook {

// What becomes of bytes that are not UTF-8: shown replaced, as a window's
// text may be, or refused, as a file's name must be.
enum class BadUtf8 { kReplaced, kRefused };

// `text` in UTF-16; with kRefused, empty where it is not UTF-8.
std::wstring Wide(std::string_view text, BadUtf8 bad = BadUtf8::kReplaced);
// `text` in UTF-8.
std::string Narrow(std::wstring_view text);

}  // namespace lullbrook
