#pragma once

#include <QStringList>

namespace lullbrook {

// Answers --help (-h) and --version (-v) on standard output, before Qt opens
// a display or anything is heard, and returns true when it did: the program
// then ends at once. Looks at nothing else.
bool AnswerHelpOrVersion(int argc, char** argv);

// After the application has taken Qt's own options out of `arguments` (as
// QApplication does), says in one line on standard error that whatever is
// left is ignored. The program starts as usual either way.
void MentionIgnoredArguments(const QStringList& arguments);

}  // namespace lullbrook
