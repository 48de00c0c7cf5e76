/*
 * Converts text between the program's UTF-8 with LF line breaks and the UTF-16 with CR LF line
 * breaks that edit controls hold.
 */
#include "ui/win32/wide_text.h"

namespace lullbrook {

std::wstring WideWithCrLf(std::string_view text) {
  std::wstring wide;
  for (const wchar_t c : Wide(text)) {
    // Every CR is dropped first, so text that already has CR LF does not come out as CR CR LF.
    if (c == L'\r') continue;
    if (c == L'\n') wide += L'\r';
    wide += c;
  }
  return wide;
}

std::string NarrowWithLf(std::wstring_view text) {
  std::wstring plain;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == L'\r' && i + 1 < text.size() && text[i + 1] == L'\n') continue;
    plain += text[i];
  }
  return Narrow(plain);
}

}  // namespace lullbrook
