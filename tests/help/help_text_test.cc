/*
 * Checks the help text both as stored and as shown. SplitStoredLines and CountOf take the stored
 * bytes apart so the tests can pin down their exact size, characters, line breaks and layout line
 * by line. Separate tests then cover the three steps that turn stored bytes into shown text:
 * ReadStoredText cuts at a zero byte, ReplaceEvery puts the product name in for the placeholder,
 * and ShownHelpText combines them. HelpHeaderLine is checked to be a single line naming the
 * product and the built version.
 */
#include "help/help_text.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace lullbrook {
namespace {

// The text between line breaks, with each line's break kind ("\n" or "\r\n").
struct StoredLine {
  std::string text;
  std::string_view line_break;
};

std::vector<StoredLine> SplitStoredLines(std::string_view text) {
  std::vector<StoredLine> lines;
  std::size_t start = 0;
  for (std::size_t lf = text.find('\n'); lf != std::string_view::npos;
       lf = text.find('\n', start)) {
    // The lf > start test keeps lf - 1 inside the current line, so a CR is stripped only when it
    // directly precedes this LF. For "a\r\nb\n" this gives {"a", "\r\n"} then {"b", "\n"}, and
    // start ends at 5.
    const bool crlf = lf > start && text[lf - 1] == '\r';
    const std::size_t end = crlf ? lf - 1 : lf;
    lines.push_back({std::string(text.substr(start, end - start)), crlf ? "\r\n" : "\n"});
    start = lf + 1;
  }
  // Text after the last LF is never pushed, so a missing final break would otherwise go unseen.
  EXPECT_EQ(start, text.size()) << "the text ends with a line break";
  return lines;
}

std::size_t CountOf(std::string_view text, std::string_view part) {
  std::size_t count = 0;
  // The search resumes past each match, so matches never overlap: "aa" in "aaa" counts 1.
  for (std::size_t at = text.find(part); at != std::string_view::npos;
       at = text.find(part, at + part.size())) {
    ++count;
  }
  return count;
}

TEST(HelpTextTest, StoredAsFixedSizeAsciiWithFourLfThenCrLfBreaks) {
  const std::string_view text = HelpText();
  ASSERT_EQ(text.size(), 2835u);
  EXPECT_TRUE(std::all_of(text.begin(), text.end(), [](char c) { return c > 0 && c < 0x7f; }))
      << "printable ASCII, no byte 0";
  const std::vector<StoredLine> lines = SplitStoredLines(text);
  ASSERT_EQ(lines.size(), 34u);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    EXPECT_EQ(lines[i].line_break, i < 4 ? "\n" : "\r\n") << "after line " << i + 1;
    // Any CR left inside a line's text was not part of a CRLF pair.
    EXPECT_EQ(lines[i].text.find('\r'), std::string::npos) << "stray CR in line " << i + 1;
  }
  EXPECT_EQ(CountOf(text, kProductNamePlaceholder), 8u);
}

TEST(HelpTextTest, LinesFollowTheHelpLayout) {
  const std::vector<StoredLine> lines = SplitStoredLines(HelpText());
  ASSERT_EQ(lines.size(), 34u);
  // Numbers here are 1-based, matching the line numbers in the failure messages.
  auto line = [&](int number) -> const std::string& { return lines[number - 1].text; };

  EXPECT_EQ(line(1),
            "Select a sound from the drop down boxes on the left and click \"play\" on the right "
            "to hear it. You can play multiple sounds together to suit your preferences.");
  EXPECT_EQ(line(3),
            "Optionally, you may set an alarm. Alarm time must be entered in 24 hour format "
            "(00:00 - 23:59). AM times are the same as usual, with the exception of 12AM being "
            "00:00. PM times are the same plus 12 (so 1PM = 13:00, 2PM = 14:00, etc). Once the "
            "alarm sounds, the \"Enable Alarm\" button will read \"ALARM\". Click \"ALARM\" to "
            "silence a sounding alarm. Be careful using a PC as a primary alarm clock if your "
            "operating system does automatic updates and reboots. The alarm sound in the compact "
            "version is quite primitive but still effective.");
  EXPECT_EQ(line(7), "Intent for future releases:");
  EXPECT_EQ(line(22), "[Your Software Name] License Agreement");
  for (int empty : {2, 4, 5, 6, 19, 20, 21, 23, 25, 27, 29, 31, 33}) {
    EXPECT_EQ(line(empty), "") << "line " << empty;
  }
  for (int number = 8; number <= 18; ++number) {
    const bool sub_item = number == 10 || number == 11;
    const std::string_view prefix = sub_item ? "  - " : "- ";
    EXPECT_TRUE(line(number).starts_with(prefix)) << "line " << number << ": " << line(number);
    // Requiring more than five bytes past the prefix rules out a bare dash with no item text.
    EXPECT_GT(line(number).size(), prefix.size() + 5) << "line " << number;
  }
  const std::string_view headings[] = {
      "License Grant: ",           "No Warranty: ", "No Support: ",
      "Limitation of Liability: ", "Termination: ", "Entire Agreement: "};
  for (int clause = 0; clause < 6; ++clause) {
    EXPECT_TRUE(line(24 + 2 * clause).starts_with(headings[clause]))
        << "clause " << clause + 1 << ": " << line(24 + 2 * clause);
  }
  std::size_t placeholders_in_licence = 0;
  for (int number = 22; number <= 34; ++number) {
    placeholders_in_licence += CountOf(line(number), kProductNamePlaceholder);
  }
  EXPECT_EQ(placeholders_in_licence, 8u) << "the placeholder stands only in the licence";
}

TEST(HelpTextTest, ReadingStopsAtTheFirstZeroByte) {
  using namespace std::string_view_literals;
  const struct {
    std::string_view stored;
    std::string_view read;
  } cases[] = {
      {"plain text"sv, "plain text"sv},
      {"stops\0here"sv, "stops"sv},
      {"\0everything cut"sv, ""sv},
      {""sv, ""sv},
      {"ends with zero\0"sv, "ends with zero"sv},
  };
  for (const auto& c : cases) EXPECT_EQ(ReadStoredText(c.stored), c.read);
}

// For "aaa" with "aa", the match at 0 is replaced and scanning resumes at offset 2, so the
// trailing "a" stays and the result is "ba".
TEST(HelpTextTest, ReplacesEveryPlaceholderScanningOnAfterEachReplacement) {
  const struct {
    std::string_view text, placeholder, name, result;
  } cases[] = {
      {"[X] and [X].", "[X]", "Lull", "Lull and Lull."},
      {"[X][X]", "[X]", "N", "NN"},
      {"no placeholder", "[X]", "N", "no placeholder"},
      {"case [x] stays", "[X]", "N", "case [x] stays"},
      // The name holds the placeholder: it is not replaced again.
      {"ab-ab", "ab", "xab", "xab-xab"},
      // Overlapping candidates: the scan resumes after the replaced part.
      {"aaa", "aa", "b", "ba"},
      {"", "[X]", "N", ""},
      {"kept", "", "N", "kept"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ReplaceEvery(c.text, c.placeholder, c.name), c.result)
        << "in \"" << c.text << "\" replacing \"" << c.placeholder << "\"";
  }
}

TEST(HelpTextTest, ShownTextNamesTheProductEverywhere) {
  const std::string shown = ShownHelpText();
  EXPECT_EQ(CountOf(shown, kProductNamePlaceholder), 0u);
  EXPECT_EQ(CountOf(shown, "Lullbrook"), 8u);
  // Each of the 8 replacements changes the size by the difference between the placeholder's length
  // and the name's.
  EXPECT_EQ(shown.size(), 2835u - 8 * (kProductNamePlaceholder.size() - kProductName.size()));
  EXPECT_NE(shown.find("\r\n\r\n\r\nLullbrook License Agreement\r\n"), std::string::npos);
}

TEST(HelpTextTest, HeaderLineNamesProductAndBuiltVersion) {
  const std::string header = HelpHeaderLine();
  EXPECT_TRUE(header.starts_with("Lullbrook ")) << header;
  EXPECT_NE(header.find(LULLBROOK_VERSION), std::string::npos) << header;
  EXPECT_NE(header.find("Copyright"), std::string::npos) << header;
  EXPECT_EQ(header.find_first_of("\r\n"), std::string::npos) << "one line: " << header;
}

}  // namespace
}  // namespace lullbrook
