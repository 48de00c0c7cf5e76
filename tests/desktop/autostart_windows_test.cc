#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "desktop/autostart.h"

namespace lullbrook {
namespace {

constexpr wchar_t kRunKey[] = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";

// HKEY_CURRENT_USER stands for a key of the test's own while it runs, so that
// the user's own Run key is never touched.
class AutostartTest : public testing::Test {
 protected:
  void SetUp() override {
    stand_in_name_ =
        L"Software\\Lullbrook autostart test " + std::to_wstring(GetCurrentProcessId());
    ASSERT_EQ(RegCreateKeyExW(HKEY_CURRENT_USER, stand_in_name_.c_str(), 0, nullptr, 0,
                              KEY_ALL_ACCESS, nullptr, &stand_in_, nullptr),
              ERROR_SUCCESS);
    ASSERT_EQ(RegOverridePredefKey(HKEY_CURRENT_USER, stand_in_), ERROR_SUCCESS);
  }
  void TearDown() override {
    RegOverridePredefKey(HKEY_CURRENT_USER, nullptr);
    RegCloseKey(stand_in_);
    RegDeleteTreeW(HKEY_CURRENT_USER, stand_in_name_.c_str());
  }

  // The Run key's "Lullbrook" value, or the error reading it met.
  static std::wstring RunValue() {
    wchar_t value[4096];
    DWORD size = sizeof value;
    const LSTATUS got = RegGetValueW(HKEY_CURRENT_USER, kRunKey, L"Lullbrook", RRF_RT_REG_SZ,
                                     nullptr, value, &size);
    if (got != ERROR_SUCCESS) return L"error " + std::to_wstring(got);
    return value;
  }

  static std::wstring ThisProgram() {
    wchar_t program[MAX_PATH * 4];
    const DWORD length = GetModuleFileNameW(nullptr, program, std::size(program));
    return std::wstring(program, length);
  }

  std::wstring stand_in_name_;
  HKEY stand_in_ = nullptr;
};

TEST_F(AutostartTest, PutsTheProgramInTheRunKeyAndTakesItOut) {
  const std::wstring missing = L"error " + std::to_wstring(ERROR_FILE_NOT_FOUND);
  EXPECT_EQ(RunValue(), missing);
  for (int round = 0; round < 2; ++round) {
    const std::optional<FileFault> put = StartAtLogin(true);
    EXPECT_FALSE(put.has_value()) << put->message;
    EXPECT_EQ(RunValue(), L"\"" + ThisProgram() + L"\" --background");
    const std::optional<FileFault> taken = StartAtLogin(false);
    EXPECT_FALSE(taken.has_value()) << taken->message;
    EXPECT_EQ(RunValue(), missing);
  }
  // Taking out what is not there is no fault.
  const std::optional<FileFault> again = StartAtLogin(false);
  EXPECT_FALSE(again.has_value()) << again->message;
}

TEST_F(AutostartTest, LeavesTheRunKeysOtherValuesAlone) {
  const std::wstring other = L"C:\\other.exe";
  ASSERT_EQ(RegSetKeyValueW(HKEY_CURRENT_USER, kRunKey, L"Other", REG_SZ, other.c_str(),
                            static_cast<DWORD>((other.size() + 1) * sizeof(wchar_t))),
            ERROR_SUCCESS);
  ASSERT_FALSE(StartAtLogin(true).has_value());
  ASSERT_FALSE(StartAtLogin(false).has_value());
  wchar_t value[64];
  DWORD size = sizeof value;
  ASSERT_EQ(
      RegGetValueW(HKEY_CURRENT_USER, kRunKey, L"Other", RRF_RT_REG_SZ, nullptr, value, &size),
      ERROR_SUCCESS);
  EXPECT_EQ(std::wstring(value), other);
}

}  // namespace
}  // namespace lullbrook
