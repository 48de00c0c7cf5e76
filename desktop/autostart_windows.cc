#include <windows.h>

#include <string>

#include "desktop/autostart.h"
#include "desktop/windows_text.h"

namespace lullbrook {
namespace {

// The user's own list of programs the login starts, and the program's entry
// in it.
constexpr wchar_t kRunKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";
constexpr wchar_t kValueName[] = L"Lullbrook";

FileFault FaultOf(std::string_view doing, LSTATUS status) {
  return {"cannot " + std::string(doing) + " HKEY_CURRENT_USER\\" + Narrow(kRunKey) + "\\" +
          Narrow(kValueName) + ": " + SystemMessage(static_cast<DWORD>(status))};
}

// The program running now; empty when its name does not fit a long path.
std::wstring RunningProgram() {
  std::wstring program(32768, L'\0');
  const DWORD length =
      GetModuleFileNameW(nullptr, program.data(), static_cast<DWORD>(program.size()));
  if (length == 0 || length >= program.size()) return {};
  program.resize(length);
  return program;
}

}  // namespace

std::optional<FileFault> StartAtLogin(bool at_login) {
  if (!at_login) {
    const LSTATUS removed = RegDeleteKeyValueW(HKEY_CURRENT_USER, kRunKey, kValueName);
    if (removed == ERROR_SUCCESS || removed == ERROR_FILE_NOT_FOUND) return std::nullopt;
    return FaultOf("remove", removed);
  }
  const std::wstring program = RunningProgram();
  if (program.empty()) return FileFault{"cannot find the running program's file"};
  // A file name holds no double quote, so quoting the name is all it needs.
  const std::wstring command =
      L"\"" + program + L"\" " + Wide(std::string(kBackgroundOption), BadUtf8::kRefused);
  const LSTATUS set =
      RegSetKeyValueW(HKEY_CURRENT_USER, kRunKey, kValueName, REG_SZ, command.c_str(),
                      static_cast<DWORD>((command.size() + 1) * sizeof(wchar_t)));
  if (set != ERROR_SUCCESS) return FaultOf("write", set);
  return std::nullopt;
}

}  // namespace lullbrook
