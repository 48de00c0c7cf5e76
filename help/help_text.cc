/*
 * Keeps the help text as fixed stored bytes and turns it into what the Help window shows. HelpText
 * returns exactly kHelpTextSize bytes, and the static_assert ties that size to the literal's
 * length, so editing the text means editing the constant too. ShownHelpText runs ReadStoredText,
 * which cuts at the first byte 0, and then ReplaceEvery, which puts kProductName in place of each
 * placeholder. HelpHeaderLine builds the separate line shown above that text.
 */
#include "help/help_text.h"

namespace lullbrook {
namespace {

// One source line per text line, so the layout can be read off here: usage
// notes, the planned features, then the licence with its six clauses.
// clang-format off
constexpr char kStoredHelpText[] =
    "Select a sound from the drop down boxes on the left and click \"play\" on the right to hear it. You can play multiple sounds together to suit your preferences.\n"
    "\n"
    "Optionally, you may set an alarm. Alarm time must be entered in 24 hour format (00:00 - 23:59). AM times are the same as usual, with the exception of 12AM being 00:00. PM times are the same plus 12 (so 1PM = 13:00, 2PM = 14:00, etc). Once the alarm sounds, the \"Enable Alarm\" button will read \"ALARM\". Click \"ALARM\" to silence a sounding alarm. Be careful using a PC as a primary alarm clock if your operating system does automatic updates and reboots. The alarm sound in the compact version is quite primitive but still effective.\n"
    "\n"
    "\r\n"
    "\r\n"
    "Intent for future releases:\r\n"
    "- Keep the alarm settings when the computer restarts, and still sound an alarm that fell due while the computer was restarting.\r\n"
    "- More and better sounds:\r\n"
    "  - Rain and fountain sounds.\r\n"
    "  - Thunderstorm sounds.\r\n"
    "- A timer kind of alarm that goes off after a chosen number of minutes, for naps or short breaks.\r\n"
    "- Use your own audio files, in the sound lists as well as for the alarms.\r\n"
    "- A choice of alarm sounds, from gentle to loud.\r\n"
    "- Several alarms and timers enabled at the same time.\r\n"
    "- A version for another desktop operating system, with the same sounds and the same alarm.\r\n"
    "- Move the reminder timers over to the new timer system, with a choice of sounds.\r\n"
    "- One volume setting for all sounds at once.\r\n"
    "\r\n"
    "\r\n"
    "\r\n"
    "[Your Software Name] License Agreement\r\n"
    "\r\n"
    "License Grant: The makers of [Your Software Name] grant you a free, non-exclusive, non-transferable right to install and use this software on any computer you own or control, for personal or business use. All rights not expressly granted here are reserved by the makers.\r\n"
    "\r\n"
    "No Warranty: [Your Software Name] is provided \"as is\", without warranty of any kind, express or implied, including any warranty of merchantability, of fitness for a particular purpose or of non-infringement. You use it entirely at your own risk, and you alone answer for any loss of sleep or data.\r\n"
    "\r\n"
    "No Support: The makers of [Your Software Name] are not obliged to provide support, maintenance, updates or fixes of any kind, nor to answer questions about it, now or in the future.\r\n"
    "\r\n"
    "Limitation of Liability: In no event shall the makers of [Your Software Name] be liable for any direct, indirect, incidental or consequential damage or loss that arises from using it or from being unable to use it, including a missed alarm, even if they were told that such damage could happen.\r\n"
    "\r\n"
    "Termination: This agreement ends at once if you break any of its terms; you must then stop using [Your Software Name] and delete every copy of it that you hold.\r\n"
    "\r\n"
    "Entire Agreement: This is the entire agreement between you and the makers of [Your Software Name] about [Your Software Name].\r\n";
// clang-format on

static_assert(sizeof(kStoredHelpText) - 1 == kHelpTextSize,
              "the stored help text is kept at its fixed size");

}  // namespace

// kHelpTextSize leaves out the literal's closing byte 0, so the view ends at the text's last
// character.
std::string_view HelpText() { return {kStoredHelpText, kHelpTextSize}; }

std::string ReadStoredText(std::string_view stored) {
  // With no byte 0, find gives npos and substr keeps the whole view; a byte 0 at index 5 keeps
  // bytes 0 to 4.
  return std::string(stored.substr(0, stored.find('\0')));
}

std::string ReplaceEvery(std::string_view text, std::string_view placeholder,
                         std::string_view name) {
  // An empty placeholder is found at every position and start would never move past it, so the
  // loop would not end; the text is returned unchanged instead.
  if (placeholder.empty()) return std::string(text);
  std::string result;
  std::size_t start = 0;
  // Each search begins after the last replaced part, so the inserted name is never searched: "ab"
  // to "xab" in "abab" gives "xabxab".
  for (std::size_t found = text.find(placeholder); found != std::string_view::npos;
       found = text.find(placeholder, start)) {
    result.append(text.substr(start, found - start)).append(name);
    start = found + placeholder.size();
  }
  // Adds whatever follows the last match, or the whole text when there was no match.
  result.append(text.substr(start));
  return result;
}

std::string ShownHelpText() {
  // The cut at byte 0 comes first, so a placeholder after a byte 0 is never replaced.
  return ReplaceEvery(ReadStoredText(HelpText()), kProductNamePlaceholder, kProductName);
}

std::string HelpHeaderLine() {
  // Joins the name, " Compact ", LULLBROOK_VERSION and the notice into one line with no line end;
  // the Help window inserts it at the first line, above the help text.
  return std::string(kProductName) + " Compact " + LULLBROOK_VERSION +
         " - Copyright (C) 2026 the makers of Lullbrook";
}

}  // namespace lullbrook
