#include <objbase.h>
#include <shellapi.h>
#include <windows.h>

#include "desktop/web_address.h"
#include "desktop/windows_text.h"

namespace lullbrook {

void OpenAddressWithDesktop(std::string_view address) {
  // Some handlers are reached through COM, which the thread must have for
  // the call; it may have it already, in which case it is kept.
  const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
  // The shell starts the handler and returns; whether it managed is
  // deliberately not looked at.
  ShellExecuteW(nullptr, L"open", Wide(address, BadUtf8::kRefused).c_str(), nullptr, nullptr,
                SW_SHOWNORMAL);
  if (SUCCEEDED(com)) CoUninitialize();
}

}  // namespace lullbrook
