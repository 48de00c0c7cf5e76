#pragma once

#include <span>
#include <string>

namespace lullbrook {

// Answers --help (-h) and --version (-v) on standard output, before Qt opens
// a display or anything is heard, and returns true when it did: the program
// then ends at once. Looks at nothing else.
bool AnswerHelpOrVersion(int argc, char** argv);

// After the application has taken the toolkit's own options out of
// `arguments` (as QApplication does with Qt's), says in one line on standard
// error that whatever is left is ignored. The arguments are UTF-8, the
// program's name first. The program starts as usual either way.
void MentionIgnoredArguments(std::span<const std::string> arguments);

}  // namespace lullbrook
