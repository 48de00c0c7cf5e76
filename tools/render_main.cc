#include <string_view>
#include <vector>

#include "tools/render_command.h"

int main(int argc, char** argv) {
  std::vector<std::string_view> arguments(argv + 1, argv + argc);
  return lullbrook::RunRenderCommand(arguments, stdout, stderr);
}
