#ifdef _WIN32
#include <fcntl.h>
#include <io.h>

#include <cstdio>
#else
#include <csignal>
#endif

#include "tools/render_command.h"

int main(int argc, char** argv) {
#ifdef _WIN32
  // The WAV image leaves byte for byte, not with each line feed turned into
  // a carriage return and a line feed.
  _setmode(_fileno(stdout), _O_BINARY);
#else
  // A file-size limit then fails the write with EFBIG, which is reported and
  // cleaned up, instead of killing the tool halfway through a file.
  std::signal(SIGXFSZ, SIG_IGN);
#endif
  return lullbrook::RunRenderCommand(argc, argv);
}
