#pragma once

#include <windows.h>

#include <string>

namespace lullbrook {

// While it lives, HKEY_CURRENT_USER stands for a key of the test's own, so
// that a test of the program's Run entry never touches the user's own; the
// key goes with it.
class StandInUserKey {
 public:
  StandInUserKey()
      : name_(L"Software\\Lullbrook test user " + std::to_wstring(GetCurrentProcessId())) {
    RegCreateKeyExW(HKEY_CURRENT_USER, name_.c_str(), 0, nullptr, 0, KEY_ALL_ACCESS, nullptr, &key_,
                    nullptr);
    standing_in_ = RegOverridePredefKey(HKEY_CURRENT_USER, key_) == ERROR_SUCCESS;
  }
  ~StandInUserKey() {
    RegOverridePredefKey(HKEY_CURRENT_USER, nullptr);
    RegCloseKey(key_);
    RegDeleteTreeW(HKEY_CURRENT_USER, name_.c_str());
  }
  StandInUserKey(const StandInUserKey&) = delete;
  StandInUserKey& operator=(const StandInUserKey&) = delete;

  // Whether HKEY_CURRENT_USER stands for the key: a test goes no further
  // without it.
  bool standing_in() const { return standing_in_; }

 private:
  std::wstring name_;
  HKEY key_ = nullptr;
  bool standing_in_ = false;
};

// The user's Run key, where the login finds the programs it starts.
inline constexpr wchar_t kUserRunKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";

// The value `name` of the user's Run key, or the error reading it met
// ("error 2" for a value that is not there).
inline std::wstring UserRunValue(const wchar_t* name) {
  wchar_t value[4096];
  DWORD size = sizeof value;
  const LSTATUS got =
      RegGetValueW(HKEY_CURRENT_USER, kUserRunKey, name, RRF_RT_REG_SZ, nullptr, value, &size);
  if (got != ERROR_SUCCESS) return L"error " + std::to_wstring(got);
  return value;
}

// The test program's own file.
inline std::wstring ThisProgram() {
  std::wstring program(32768, L'\0');
  program.resize(GetModuleFileNameW(nullptr, program.data(), static_cast<DWORD>(program.size())));
  return program;
}

}  // namespace lullbrook
