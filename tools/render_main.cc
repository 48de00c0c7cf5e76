#ifdef _WIN32
#include <fcntl.h>
#include <io.h>
#endif

#include <cstdio>
#include <string_view>
#include <vector>

#include "tools/render_command.h"

int main(int argc, char** argv) {
#ifdef _WIN32
  // The WAV image is binary: no line-end translation on standard output.
  _setmode(_fileno(stdout), _O_BINARY);
#endif
  std::vector<std::string_view> arguments(argv + 1, argv + argc);
  return lullbrook::RunRenderCommand(arguments, stdout, stderr);
}
