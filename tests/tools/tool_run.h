#pragma once

// The render tool as a test runs it: the real lullbrook-render binary, with a
// command line, its standard output set up as asked, maybe as another user.

#include <pwd.h>
#include <sys/resource.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "synth/sound_recipe.h"

namespace lullbrook::test_support {

// The tool built with the tests.
extern const char kRenderTool[];
// A child that could not start the tool ends with this code.
inline constexpr int kCouldNotStart = 127;

enum class StandardOutput { kCaptured, kPipe, kFullDevice, kClosed, kTerminal };

struct RunSettings {
  StandardOutput standard_output = StandardOutput::kCaptured;
  std::string tool = kRenderTool;
  std::optional<passwd> user;  // run as this user instead
  rlim_t file_size_limit = RLIM_INFINITY;
  std::string drain;  // a named pipe read while the tool runs
};

struct ToolRun {
  int exit_code;
  std::string output;
  std::string error;
  std::string drained;  // what came out of the named pipe
};

// Runs the tool with `arguments` and waits for it to end.
ToolRun RunTool(std::vector<std::string> arguments, const RunSettings& settings = {});

// The image the program generates for `recipe` as the first sound of a run.
std::string ImageOf(SoundRecipe recipe);

// Everything `descriptor` gives until its end.
std::string ReadAll(int descriptor);

// The whole content of the file at `path`.
std::string Slurp(const std::filesystem::path& path);

}  // namespace lullbrook::test_support
