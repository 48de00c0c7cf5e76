#pragma once

// Keys as the program writes them ("Ctrl+Q", "Escape", "F1", "Ctrl+Up",
// "Shift+F10", "Menu"), as Win32 reports them in a key-down message.

#include <cstdint>
#include <optional>
#include <string_view>

namespace lullbrook {

struct KeyChord {
  uint32_t virtual_key;
  bool ctrl = false;
  bool shift = false;
  bool alt = false;

  friend bool operator==(const KeyChord&, const KeyChord&) = default;
};

// Nothing when a part is no key or modifier this toolkit knows.
std::optional<KeyChord> ParseKeys(std::string_view keys);
// The key of a key-down message, with the modifiers held at that moment.
KeyChord PressedChord(uint32_t virtual_key);

}  // namespace lullbrook
