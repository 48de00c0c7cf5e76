#include <csignal>

#include "tools/render_command.h"

int main(int argc, char** argv) {
  // A file-size limit then fails the write with EFBIG, which is reported and
  // cleaned up, instead of killing the tool halfway through a file.
  std::signal(SIGXFSZ, SIG_IGN);
  return lullbrook::RunRenderCommand(argc, argv);
}
