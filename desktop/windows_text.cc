#include "desktop/windows_text.h"

namespace lullbrook {

std::string SystemMessage(DWORD code) {
  wchar_t* message = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<wchar_t*>(&message), 0, nullptr);
  if (length == 0) return "error " + std::to_string(code);
  std::wstring_view text(message, length);
  // Windows ends its messages with a full stop and a line end.
  while (!text.empty() && (text.back() == L'\n' || text.back() == L'\r' || text.back() == L'.' ||
                           text.back() == L' ')) {
    text.remove_suffix(1);
  }
  std::string said = Narrow(text);
  LocalFree(message);
  return said;
}

}  // namespace lullbrook
