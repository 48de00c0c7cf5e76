/*
 * Turns a written key combination such as "Ctrl+Shift+F10" into a KeyChord, and makes the chord of
 * a key-down message from the modifiers held at that moment, so that the two compare with ==.
 * ParseKeys reads each part before a '+' as a modifier and the last part as the key.
 */
#include "ui/win32/key_chord.h"

#include <windows.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <string>
#include <utility>

namespace lullbrook {
namespace {

std::string Lower(std::string_view text) {
  std::string lower(text);
  std::transform(lower.begin(), lower.end(), lower.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lower;
}

// Looked up after Lower, so "PgUp" and "pgup" match; a key may have more than one name.
constexpr std::array<std::pair<std::string_view, uint32_t>, 20> kNamedKeys = {{
    {"escape", VK_ESCAPE}, {"esc", VK_ESCAPE},    {"return", VK_RETURN},  {"enter", VK_RETURN},
    {"space", VK_SPACE},   {"tab", VK_TAB},       {"up", VK_UP},          {"down", VK_DOWN},
    {"left", VK_LEFT},     {"right", VK_RIGHT},   {"home", VK_HOME},      {"end", VK_END},
    {"pgup", VK_PRIOR},    {"pgdown", VK_NEXT},   {"del", VK_DELETE},     {"delete", VK_DELETE},
    {"ins", VK_INSERT},    {"insert", VK_INSERT}, {"backspace", VK_BACK}, {"menu", VK_APPS},
}};

std::optional<uint32_t> VirtualKeyOf(std::string_view name) {
  const std::string lower = Lower(name);
  // A single letter or digit is its own upper-case character code, which is its virtual key: "q"
  // gives 'Q'. A lone "f" lands here too and is the F key.
  if (lower.size() == 1 && std::isalnum(static_cast<unsigned char>(lower[0])))
    return static_cast<uint32_t>(std::toupper(static_cast<unsigned char>(lower[0])));
  // "f" with one or two digits is a function key: "F10" gives VK_F1 + 9. "F0" and "F25" give
  // nothing, with no name lookup.
  if (lower.size() >= 2 && lower.size() <= 3 && lower[0] == 'f' &&
      std::all_of(lower.begin() + 1, lower.end(), [](char c) { return std::isdigit(c); })) {
    const int number = std::stoi(lower.substr(1));
    if (number >= 1 && number <= 24) return VK_F1 + static_cast<uint32_t>(number - 1);
    return std::nullopt;
  }
  for (const auto& [named, key] : kNamedKeys) {
    if (named == lower) return key;
  }
  return std::nullopt;
}

}  // namespace

std::optional<KeyChord> ParseKeys(std::string_view keys) {
  KeyChord chord{0};
  while (true) {
    // Each part is cut off at the next '+'. "Ctrl+Up" gives "Ctrl" and then "Up". An empty rest,
    // as after "Ctrl+", reaches VirtualKeyOf as "" and fails.
    const size_t plus = keys.find('+', 1);
    const std::string_view part = keys.substr(0, plus);
    if (plus == std::string_view::npos) {
      const std::optional<uint32_t> key = VirtualKeyOf(part);
      if (!key) return std::nullopt;
      chord.virtual_key = *key;
      return chord;
    }
    // A repeated modifier only sets its flag again; any other word before a '+' rejects the whole
    // text.
    const std::string modifier = Lower(part);
    if (modifier == "ctrl") {
      chord.ctrl = true;
    } else if (modifier == "shift") {
      chord.shift = true;
    } else if (modifier == "alt") {
      chord.alt = true;
    } else {
      return std::nullopt;
    }
    keys.remove_prefix(plus + 1);
  }
}

KeyChord PressedChord(uint32_t virtual_key) {
  // The high bit of GetKeyState is set while a key is down, as of the message being handled.
  // VK_MENU is Alt.
  auto held = [](int key) { return (GetKeyState(key) & 0x8000) != 0; };
  return {virtual_key, held(VK_CONTROL), held(VK_SHIFT), held(VK_MENU)};
}

}  // namespace lullbrook
