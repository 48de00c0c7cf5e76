#include "tools/render_command.h"

#ifdef _WIN32
#include <io.h>
#else
#include <unistd.h>
#endif

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>
#include <string>

#include "desk/sound_catalogue.h"
#include "synth/sound_recipe.h"

namespace lullbrook {
namespace {

constexpr std::string_view kAlarmBeepName = "Alarm Beep";
constexpr std::string_view kUsage =
    "usage: lullbrook-render [-o FILE] ENTRY\n       lullbrook-render --list\n";

struct RenderRequest {
  bool list = false;
  std::string_view entry;
  std::optional<std::string> output_path;
};

void PrintNames(std::FILE* stream) {
  for (const SoundCatalogueEntry& entry : SoundCatalogue()) {
    std::fprintf(stream, "%.*s\n", static_cast<int>(entry.text.size()), entry.text.data());
  }
  std::fprintf(stream, "%.*s\n", static_cast<int>(kAlarmBeepName.size()), kAlarmBeepName.data());
}

std::optional<RenderRequest> ParseArguments(std::span<const std::string_view> arguments,
                                            std::FILE* error) {
  RenderRequest request;
  bool have_entry = false;
  for (size_t i = 0; i < arguments.size(); ++i) {
    const std::string_view argument = arguments[i];
    if (argument == "--list") {
      request.list = true;
    } else if (argument == "-o") {
      if (i + 1 == arguments.size()) {
        std::fprintf(error, "lullbrook-render: -o needs a file name\n%.*s",
                     static_cast<int>(kUsage.size()), kUsage.data());
        return std::nullopt;
      }
      request.output_path = std::string(arguments[++i]);
    } else if (!have_entry) {
      request.entry = argument;
      have_entry = true;
    } else {
      std::fprintf(error, "lullbrook-render: one entry at a time (quote names with spaces)\n");
      return std::nullopt;
    }
  }
  if (!request.list && !have_entry) {
    std::fprintf(error, "lullbrook-render: which sound? Give an entry or --list\n%.*s",
                 static_cast<int>(kUsage.size()), kUsage.data());
    return std::nullopt;
  }
  return request;
}

std::optional<SoundRecipe> RecipeNamed(std::string_view name) {
  if (name == kAlarmBeepName) return kAlarmBeepRecipe;
  if (const SoundCatalogueEntry* entry = FindCatalogueEntry(name)) return entry->recipe;
  return std::nullopt;
}

// A WAV image written to a terminal would only garble the screen.
bool IsTerminal(std::FILE* stream) {
#ifdef _WIN32
  return _isatty(_fileno(stream)) != 0;
#else
  return isatty(fileno(stream)) != 0;
#endif
}

bool WriteAll(std::FILE* stream, std::span<const uint8_t> bytes) {
  return std::fwrite(bytes.data(), 1, bytes.size(), stream) == bytes.size() &&
         std::fflush(stream) == 0;
}

// Writes through a temporary file beside the target and renames it into
// place, so a failed write never leaves a half-written file behind.
bool WriteFile(const std::string& path, std::span<const uint8_t> bytes, std::FILE* error) {
  const std::string temporary = path + ".partial";
  std::FILE* file = std::fopen(temporary.c_str(), "wb");
  if (file == nullptr) {
    std::fprintf(error, "lullbrook-render: cannot write %s: %s\n", path.c_str(),
                 std::strerror(errno));
    return false;
  }
  const bool written = WriteAll(file, bytes);
  const int write_errno = errno;
  const bool closed = std::fclose(file) == 0;
  // Unlike std::rename, this replaces an existing file on every system.
  std::error_code renamed;
  if (written && closed) std::filesystem::rename(temporary, path, renamed);
  if (!written || !closed || renamed) {
    const std::string reason =
        renamed ? renamed.message() : std::strerror(written ? errno : write_errno);
    std::fprintf(error, "lullbrook-render: cannot write %s: %s\n", path.c_str(), reason.c_str());
    std::remove(temporary.c_str());
    return false;
  }
  return true;
}

}  // namespace

int RunRenderCommand(std::span<const std::string_view> arguments, std::FILE* output,
                     std::FILE* error) {
  const std::optional<RenderRequest> request = ParseArguments(arguments, error);
  if (!request) return 2;
  if (request->list) {
    PrintNames(output);
    return 0;
  }
  const std::optional<SoundRecipe> recipe = RecipeNamed(request->entry);
  if (!recipe) {
    std::fprintf(error, "lullbrook-render: unknown entry \"%.*s\"; the entries are:\n",
                 static_cast<int>(request->entry.size()), request->entry.data());
    PrintNames(error);
    return 2;
  }
  if (!request->output_path && IsTerminal(output)) {
    std::fprintf(
        error,
        "lullbrook-render: will not write a WAV image to a terminal; use -o FILE or a pipe\n");
    return 2;
  }
  NoiseSource noise;
  const std::optional<SynthesizedSound> sound = SynthesizeSound(*recipe, noise);
  if (!sound) {
    std::fprintf(error, "lullbrook-render: not enough memory for the sound buffer\n");
    return 1;
  }
  if (request->output_path) return WriteFile(*request->output_path, sound->Image(), error) ? 0 : 1;
  if (!WriteAll(output, sound->Image())) {
    std::fprintf(error, "lullbrook-render: cannot write to standard output: %s\n",
                 std::strerror(errno));
    return 1;
  }
  return 0;
}

}  // namespace lullbrook
