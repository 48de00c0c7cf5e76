#pragma once

namespace lullbrook {

// lullbrook-render [-o FILE] SOUND | --list | --help | --version
//
// Generates one sound exactly as the program does (same buffer, generator and
// header) and writes the whole WAV image to FILE or to standard output.
// Options are parsed with getopt_long, so `argv` may be reordered. Writes to
// standard output and standard error, and returns the process exit code:
// 0 done, 1 the sound could not be made or written, 2 a usage mistake.
int RunRenderCommand(int argc, char** argv);

}  // namespace lullbrook
