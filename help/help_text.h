#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace lullbrook {

// The product's name as the Help window shows it.
inline constexpr std::string_view kProductName = "Lullbrook";
// The stand-in for the product's name inside the stored licence text.
inline constexpr std::string_view kProductNamePlaceholder = "[Your Software Name]";
// The maker's web address, also spelled in the About picture's caption.
inline constexpr std::string_view kMakerAddress = "https://www.lullbrook.org";

inline constexpr std::size_t kHelpTextSize = 2835;

// HelpText: the stored help text, exactly kHelpTextSize ASCII bytes. Its first
// four line breaks are LF and all later ones CR LF; the text view shows both
// kinds as one line break each.
std::string_view HelpText();

// The stored bytes as text, one character per byte, ending early at a byte 0.
std::string ReadStoredText(std::string_view stored);

// Every occurrence of `placeholder` in `text` replaced by `name`, scanning from
// the start and going on after each replaced part, so a name that contains the
// placeholder is never replaced again. An empty placeholder leaves the text as
// it is.
std::string ReplaceEvery(std::string_view text, std::string_view placeholder,
                         std::string_view name);

// The help text as the Help window shows it: read from HelpText and with the
// product's name in place of every placeholder.
std::string ShownHelpText();

// The line above the help text: product name, version and copyright notice.
std::string HelpHeaderLine();

}  // namespace lullbrook
