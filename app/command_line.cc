#include "app/command_line.h"

#include <QCommandLineParser>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "desktop/autostart.h"

namespace lullbrook {
namespace {

constexpr char kHelp[] =
    "Usage: lullbrook [OPTION]... [QT-OPTION]...\n"
    "Lullbrook Compact: ambient sounds generated the moment they are asked for,\n"
    "up to five at once in seamless loops, with a clock and a one-shot alarm.\n"
    "\n"
    "  -h, --help         display this help and exit\n"
    "  -V, -v, --version  output version information and exit\n"
    "      --background   start without a window, as the login does while an\n"
    "                     alarm is set; with no alarm set, end at once\n"
    "\n"
    "Only one runs at a time: a second launch shows the running program's\n"
    "window and ends. The alarm and the rows' sounds, rates and volumes are\n"
    "kept in $XDG_CONFIG_HOME/lullbrook/settings (~/.config/lullbrook/settings).\n"
    "\n"
    "Qt's own options work as in any Qt program, for example -platform NAME and\n"
    "-style NAME. Anything else is ignored with a warning, and the window opens.\n"
    "\n"
    "Exit status is 0, also when SIGTERM, SIGHUP, SIGINT (Ctrl+C) or SIGQUIT\n"
    "(Ctrl+\\) ends the program: it silences its sounds and closes first. It is 1\n"
    "when the program cannot start for want of memory or threads, or cannot\n"
    "write this help.\n";
constexpr char kVersion[] = "lullbrook (Lullbrook) " LULLBROOK_VERSION "\n";

// `text` in single quotes, with control characters written as \xNN so that
// no argument can drive the terminal.
QString Shown(const QString& text) {
  QString shown;
  for (const QChar c : text) {
    shown += c.category() == QChar::Other_Control
                 ? QStringLiteral("\\x%1").arg(c.unicode(), 2, 16, QLatin1Char('0'))
                 : QString(c);
  }
  return "'" + shown + "'";
}

}  // namespace

std::optional<int> AnswerHelpOrVersion(int argc, char** argv) {
  QStringList arguments;
  for (int i = 0; i < argc; ++i) arguments << QString::fromLocal8Bit(argv[i]);
  const QCommandLineOption help({"h", "help"}, "");
  // -V as in the render tool; -v as this program has always taken it.
  const QCommandLineOption version({"V", "v", "version"}, "");
  QCommandLineParser parser;
  // Qt's options are single-dash words (-platform, -stylesheet), so a single
  // dash starts a whole word here too, never a run of one-letter options.
  parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
  parser.addOption(help);
  parser.addOption(version);
  // Qt's options and anything else are unknown to this parser: not an error
  // here, since only --help and --version are answered now.
  parser.parse(arguments);
  if (!parser.isSet(help) && !parser.isSet(version)) return std::nullopt;
  std::fputs(parser.isSet(help) ? kHelp : kVersion, stdout);
  // A full disk or a closed pipe is said, as GNU programs do, for the scripts
  // that look at the exit status.
  if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return 0;
  std::fprintf(stderr, "lullbrook: cannot write to standard output: %s\n", std::strerror(errno));
  return 1;
}

bool TakeBackgroundOption(std::vector<std::string>& arguments) {
  return std::erase(arguments, std::string(kBackgroundOption)) > 0;
}

void MentionIgnoredArguments(std::span<const std::string> arguments) {
  // --help and --version were answered before: whatever follows the
  // program's name is not for this program.
  if (arguments.size() <= 1) return;
  QStringList shown;
  for (const std::string& argument : arguments.subspan(1))
    shown << Shown(QString::fromStdString(argument));
  std::fprintf(stderr, "lullbrook: ignoring %s; 'lullbrook --help' lists the options\n",
               qPrintable(shown.join(' ')));
}

}  // namespace lullbrook
