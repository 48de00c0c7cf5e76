/*
 * Tests StartAtLogin on Windows with user_key_ in place for HKEY_CURRENT_USER, and stops in SetUp
 * if it is not standing in. Values of the user's Run key are read back through UserRunValue, which
 * reports an absent value as "error " and its code.
 */
#include <gtest/gtest.h>
#include <windows.h>

#include <string>

#include "desktop/autostart.h"
#include "tests/support/stand_in_user_key.h"

namespace lullbrook {
namespace {

// What UserRunValue gives for an absent value.
const std::wstring kMissing = L"error " + std::to_wstring(ERROR_FILE_NOT_FOUND);

class AutostartTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(user_key_.standing_in()); }

  StandInUserKey user_key_;
};

TEST_F(AutostartTest, PutsTheProgramInTheRunKeyAndTakesItOut) {
  EXPECT_EQ(UserRunValue(L"Lullbrook"), kMissing);
  // Two rounds show that putting the entry in again after taking it out works.
  for (int round = 0; round < 2; ++round) {
    const std::optional<FileFault> put = StartAtLogin(true);
    EXPECT_FALSE(put.has_value()) << put->message;
    // The path is quoted so one with spaces still reads as a single program.
    EXPECT_EQ(UserRunValue(L"Lullbrook"), L"\"" + ThisProgram() + L"\" --background");
    const std::optional<FileFault> taken = StartAtLogin(false);
    EXPECT_FALSE(taken.has_value()) << taken->message;
    EXPECT_EQ(UserRunValue(L"Lullbrook"), kMissing);
  }
  // Taking out what is not there is no fault.
  const std::optional<FileFault> again = StartAtLogin(false);
  EXPECT_FALSE(again.has_value()) << again->message;
}

TEST_F(AutostartTest, LeavesTheRunKeysOtherValuesAlone) {
  const std::wstring other = L"C:\\other.exe";
  // The size is in bytes and counts the terminating null, as REG_SZ expects.
  ASSERT_EQ(RegSetKeyValueW(HKEY_CURRENT_USER, kUserRunKey, L"Other", REG_SZ, other.c_str(),
                            static_cast<DWORD>((other.size() + 1) * sizeof(wchar_t))),
            ERROR_SUCCESS);
  ASSERT_FALSE(StartAtLogin(true).has_value());
  ASSERT_FALSE(StartAtLogin(false).has_value());
  EXPECT_EQ(UserRunValue(L"Other"), other);
}

}  // namespace
}  // namespace lullbrook
