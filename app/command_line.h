#pragma once

#include <optional>
#include <span>
#include <string>
#include <vector>

namespace lullbrook {

// Answers --help (-h) and --version (-V, -v) on standard output, before Qt
// opens a display or anything is heard, and returns the exit code when it
// did: 0, or 1 when the answer could not be written (a full disk, a closed
// pipe), which is said on standard error. The program then ends at once.
// Looks at nothing else.
std::optional<int> AnswerHelpOrVersion(int argc, char** argv);

// Takes kBackgroundOption (--background) out of `arguments` (UTF-8, the
// program's name first), and says whether it was there: the program then
// starts without a window, as the login starts it while an alarm is set.
bool TakeBackgroundOption(std::vector<std::string>& arguments);

// After the application has taken the toolkit's own options out of
// `arguments` (as QApplication does with Qt's), says in one line on standard
// error that whatever is left is ignored. The arguments are UTF-8, the
// program's name first. The program starts as usual either way.
void MentionIgnoredArguments(std::span<const std::string> arguments);

}  // namespace lullbrook
