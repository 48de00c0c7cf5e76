/*
 * Turns a command line into one of four tasks and carries it out, returning the process exit code.
 * ParseArguments fills a RenderRequest or ends early with an exit code, and RunRenderCommand then
 * dispatches on the request's task. Render finds the recipe among the catalogue and the alarm
 * beep, refuses a terminal as standard output, synthesizes the sound with noise seeded only when
 * asked, and writes its image through WriteAll or WriteOutputFile. Text the user typed is echoed
 * in messages only through Shown.
 */
#include "tools/render_command.h"

#include <getopt.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "synth/sound_catalogue.h"
#include "synth/sound_recipe.h"
#include "tools/output_file.h"

namespace lullbrook {
namespace {

constexpr char kCommandName[] = "lullbrook-render";
// Not taken from the catalogue: SoundNames appends it last and RecipeNamed checks it first.
constexpr std::string_view kAlarmBeepName = "Alarm Beep";
constexpr char kHelp[] =
    "Usage: lullbrook-render [-o FILE] [-s SEED] SOUND\n"
    "  or:  lullbrook-render --list\n"
    "Write one of Lullbrook's sounds as a WAV file, generated exactly as the\n"
    "program generates it when PLAY is pressed.\n"
    "\n"
    "  -o, --output=FILE  write the WAV file to FILE instead of standard output\n"
    "                     ('-' means standard output, which must not be a terminal)\n"
    "  -s, --seed=SEED    draw a white or brownish noise from SEED (0 to 4294967295),\n"
    "                     the same every time; without it they differ from run to run\n"
    "  -l, --list         list the sound names, one a line, and exit\n"
    "  -h, --help         display this help and exit\n"
    "  -V, --version      output version information and exit\n"
    "\n"
    "SOUND is one of the names --list shows, given as one argument, for example\n"
    "\"Generate 440Hz Sine Wave\" or \"Alarm Beep\".\n"
    "\n"
    "Exit status: 0 if the sound was written, 1 if it could not be made or\n"
    "written, 2 for a mistake on the command line.\n";

enum class Task { kRender, kList, kHelp, kVersion };

// What the command line asks for.
struct RenderRequest {
  // Rendering unless --list, --help or --version changes it.
  Task task = Task::kRender;
  std::string sound;
  // Empty, or "-", means standard output; a later -o replaces an earlier one.
  std::optional<std::string> output_path;
  // Empty leaves the noise source as constructed, so noise differs from run to run.
  std::optional<uint32_t> seed;
};

// Catalogue order, then the alarm beep; --list and the unknown-sound listing both show this order.
std::vector<std::string_view> SoundNames() {
  std::vector<std::string_view> names;
  for (const SoundCatalogueEntry& entry : SoundCatalogue()) names.push_back(entry.text);
  names.push_back(kAlarmBeepName);
  return names;
}

// `text` in single quotes, with control characters (C0, DEL and C1 in UTF-8)
// and backslashes escaped, so that no name can drive the terminal.
std::string Shown(std::string_view text) {
  std::string shown = "'";
  for (size_t i = 0; i < text.size(); ++i) {
    const auto byte = static_cast<unsigned char>(text[i]);
    // 0xc2 followed by 0x80 to 0x9f is the UTF-8 form of a C1 control, so the pair is escaped
    // together.
    const bool c1 = byte == 0xc2 && i + 1 < text.size() &&
                    static_cast<unsigned char>(text[i + 1]) >= 0x80 &&
                    static_cast<unsigned char>(text[i + 1]) <= 0x9f;
    if (byte == '\\') {
      shown += "\\\\";
    } else if (byte < 0x20 || byte == 0x7f || c1) {
      // Room for a backslash, 'x', two hex digits and the terminator.
      char escaped[5];
      std::snprintf(escaped, sizeof escaped, "\\x%02x", byte);
      shown += escaped;
      if (c1) {
        // The ++i consumes the C1 pair's second byte so the loop does not look at it again.
        std::snprintf(escaped, sizeof escaped, "\\x%02x", static_cast<unsigned char>(text[++i]));
        shown += escaped;
      }
    } else {
      shown += static_cast<char>(byte);
    }
  }
  return shown + "'";
}

void PointToHelp() {
  std::fprintf(stderr, "Try '%s --help' for more information.\n", kCommandName);
}

// Returns 2 so a caller can return its result as the exit code.
int UsageMistake(const std::string& message) {
  std::fprintf(stderr, "%s: %s\n", kCommandName, message.c_str());
  PointToHelp();
  return 2;
}

// Checks that what was printed reached standard output.
int FinishStandardOutput() {
  // The flush reports a failure to write what is still buffered; ferror reports one that happened
  // earlier.
  if (std::fflush(stdout) == 0 && !std::ferror(stdout)) return 0;
  std::fprintf(stderr, "%s: cannot write to standard output: %s\n", kCommandName,
               std::strerror(errno));
  return 1;
}

// The seed a --seed argument names: a whole number in uint32_t's range,
// written in decimal digits alone.
std::optional<uint32_t> SeedOf(std::string_view text) {
  // The largest seed, 4294967295, has ten digits, so longer text is refused at once; ten digits
  // also cannot overflow the uint64_t. "4294967296" passes this check and is refused by the range
  // check below.
  if (text.empty() || text.size() > 10) return std::nullopt;
  uint64_t seed = 0;
  for (const char digit : text) {
    if (digit < '0' || digit > '9') return std::nullopt;
    seed = seed * 10 + static_cast<uint64_t>(digit - '0');
  }
  if (seed > UINT32_MAX) return std::nullopt;
  return static_cast<uint32_t>(seed);
}

// Parses the options with getopt_long, which prints its own message for an
// unknown option or a missing argument; returns the request or an exit code.
std::variant<RenderRequest, int> ParseArguments(int argc, char** argv) {
  static const option kOptions[] = {
      {"output", required_argument, nullptr, 'o'}, {"seed", required_argument, nullptr, 's'},
      {"list", no_argument, nullptr, 'l'},         {"help", no_argument, nullptr, 'h'},
      {"version", no_argument, nullptr, 'V'},      {nullptr, 0, nullptr, 0},
  };
  // getopt's messages start with argv[0]: the same name however the tool was started.
  char program_name[] = "lullbrook-render";
  if (argc > 0) argv[0] = program_name;
  RenderRequest request;
  // A letter followed by a colon takes an argument; getopt_long moves operands after the options,
  // leaving them from optind on.
  for (int option; (option = getopt_long(argc, argv, "o:s:lhV", kOptions, nullptr)) != -1;) {
    switch (option) {
      case 'o':
        request.output_path = optarg;
        break;
      case 's':
        // A later -s replaces an earlier one.
        request.seed = SeedOf(optarg);
        if (!request.seed) {
          return UsageMistake("invalid seed " + Shown(optarg) + " (a whole number from 0 to " +
                              std::to_string(UINT32_MAX) + ")");
        }
        break;
      case 'l':
        request.task = Task::kList;
        break;
      case 'h':
        // Returns at once, so later options and operands go unchecked.
        request.task = Task::kHelp;
        return request;
      case 'V':
        request.task = Task::kVersion;
        return request;
      // getopt_long returns '?' here after printing its own message.
      default:
        PointToHelp();
        return 2;
    }
  }
  const std::span<char*> operands(argv + optind, argv + argc);
  if (request.task == Task::kList) {
    // A seed given with --list is accepted and left unused.
    if (request.output_path) return UsageMistake("--list prints to standard output; drop --output");
    if (!operands.empty()) return UsageMistake("extra operand " + Shown(operands[0]));
    return request;
  }
  if (operands.empty()) return UsageMistake("missing sound name (--list shows them)");
  // An unquoted name with spaces reaches here as several operands.
  if (operands.size() > 1) {
    return UsageMistake("extra operand " + Shown(operands[1]) +
                        " (quote a sound name that has spaces)");
  }
  request.sound = operands[0];
  return request;
}

// Lower case without spaces: names that differ only in case or spacing match.
std::string Loosely(std::string_view name) {
  std::string loose;
  for (const char c : name) {
    if (!std::isspace(static_cast<unsigned char>(c))) {
      loose += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
  }
  return loose;
}

std::optional<SoundRecipe> RecipeNamed(std::string_view name) {
  if (name == kAlarmBeepName) return kAlarmBeepRecipe;
  if (const SoundCatalogueEntry* entry = FindCatalogueEntry(name)) return entry->recipe;
  return std::nullopt;
}

int UnknownSound(std::string_view name) {
  for (const std::string_view known : SoundNames()) {
    // The first name that matches loosely is suggested and the exit status is 2; with no match,
    // every name is listed instead.
    if (Loosely(known) == Loosely(name)) {
      return UsageMistake("unknown sound " + Shown(name) + "; did you mean " + Shown(known) + "?");
    }
  }
  std::fprintf(stderr, "%s: unknown sound %s; the sounds are:\n", kCommandName,
               Shown(name).c_str());
  for (const std::string_view known : SoundNames()) {
    std::fprintf(stderr, "  %.*s\n", static_cast<int>(known.size()), known.data());
  }
  return 2;
}

// A failure of fputs shows up in the stream's state, which FinishStandardOutput checks.
int PrintAndFinish(const char* text) {
  std::fputs(text, stdout);
  return FinishStandardOutput();
}

// A string_view need not end in a null character, so its length bounds the printing.
int ListSounds() {
  for (const std::string_view name : SoundNames()) {
    std::printf("%.*s\n", static_cast<int>(name.size()), name.data());
  }
  return FinishStandardOutput();
}

int Render(const RenderRequest& request) {
  // The name is checked before the terminal, so an unknown sound is reported even when standard
  // output is a terminal.
  const std::optional<SoundRecipe> recipe = RecipeNamed(request.sound);
  if (!recipe) return UnknownSound(request.sound);
  const bool to_standard_output = !request.output_path || *request.output_path == "-";
  // A WAV image written to a terminal would only garble the screen.
  if (to_standard_output && StandardOutputIsATerminal()) {
    std::fprintf(stderr, "%s: will not write a WAV image to a terminal; use -o FILE or a pipe\n",
                 kCommandName);
    return 2;
  }
  NoiseSource noise;
  if (request.seed) noise.random.Seed(*request.seed);
  // An empty result is reported as a failed buffer allocation, with exit status 1.
  const std::optional<SynthesizedSound> sound = SynthesizeSound(*recipe, noise);
  if (!sound) {
    std::fprintf(stderr, "%s: not enough memory for the sound buffer\n", kCommandName);
    return 1;
  }
  if (to_standard_output) {
    // The image goes straight to the descriptor, past stdout's buffer.
    if (const int error = WriteAll(STDOUT_FILENO, sound->Image())) {
      std::fprintf(stderr, "%s: cannot write to standard output: %s\n", kCommandName,
                   std::strerror(error));
      return 1;
    }
    return 0;
  }
  if (const int error = WriteOutputFile(*request.output_path, sound->Image())) {
    std::fprintf(stderr, "%s: cannot write %s: %s\n", kCommandName,
                 Shown(*request.output_path).c_str(), std::strerror(error));
    return 1;
  }
  return 0;
}

}  // namespace

int RunRenderCommand(int argc, char** argv) {
  const std::variant<RenderRequest, int> parsed = ParseArguments(argc, argv);
  // An int means parsing already decided the exit code and printed any message.
  if (const int* exit_code = std::get_if<int>(&parsed)) return *exit_code;
  const RenderRequest& request = std::get<RenderRequest>(parsed);
  switch (request.task) {
    case Task::kHelp:
      return PrintAndFinish(kHelp);
    case Task::kVersion:
      // LULLBROOK_VERSION is joined to the literals around it at compile time, so it must be a
      // string literal.
      return PrintAndFinish("lullbrook-render (Lullbrook) " LULLBROOK_VERSION "\n");
    case Task::kList:
      return ListSounds();
    case Task::kRender:
      return Render(request);
  }
  // Reached only for a task value outside the enum.
  return 1;
}

}  // namespace lullbrook
