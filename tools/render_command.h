#pragma once

#include <cstdio>
#include <span>
#include <string_view>

namespace lullbrook {

// lullbrook-render [-o FILE] ENTRY | --list
//
// Generates one sound exactly as the program does (same buffer, generator and
// header) and writes the whole WAV image to FILE or to standard output.
// Returns the process exit code; messages go to `error`.
int RunRenderCommand(std::span<const std::string_view> arguments, std::FILE* output,
                     std::FILE* error);

}  // namespace lullbrook
