/*
 * Checks ParseKeys against a table of written key names, where each row holds the text and the
 * KeyChord it must give, or nullopt where parsing must fail. The rows show the key first and then
 * the Ctrl, Shift and Alt flags in that order.
 */
#include "ui/win32/key_chord.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <optional>
#include <string_view>

namespace lullbrook {
namespace {

struct Written {
  std::string_view keys;
  std::optional<KeyChord> chord;
};

TEST(KeyChordTest, KeysAsTheProgramWritesThem) {
  const Written table[] = {
      {"Ctrl+Q", KeyChord{'Q', true}},
      {"ctrl+q", KeyChord{'Q', true}},
      {"Escape", KeyChord{VK_ESCAPE}},
      {"F1", KeyChord{VK_F1}},
      {"F12", KeyChord{VK_F12}},
      {"Ctrl+Up", KeyChord{VK_UP, true}},
      {"Shift+F10", KeyChord{VK_F10, false, true}},
      {"Menu", KeyChord{VK_APPS}},
      {"Ctrl+Shift+Alt+7", KeyChord{'7', true, true, true}},
      {"F25", std::nullopt},
      {"Hyper+Q", std::nullopt},
      {"Ctrl+", std::nullopt},
      {"", std::nullopt},
  };
  for (const Written& written : table) {
    const std::optional<KeyChord> chord = ParseKeys(written.keys);
    // Presence is compared first so that a failed parse is never dereferenced below, and the keys
    // text names the row that broke.
    ASSERT_EQ(chord.has_value(), written.chord.has_value()) << written.keys;
    if (chord) {
      EXPECT_EQ(*chord, *written.chord) << written.keys;
    }
  }
}

}  // namespace
}  // namespace lullbrook
