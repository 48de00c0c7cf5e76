/*
 * Builds this machine's toolkit and Program with the background flag, routes a later launch's show
 * request to ShowMainWindow, and returns the exit code from run.
 */
#include "app/run_program.h"

#include <utility>

#include "ui/toolkit.h"

namespace lullbrook {

int RunProgram(SingleInstance& single_instance, bool background,
               const std::function<int(Program& program)>& run) {
  Toolkit toolkit;
  Program::Dependencies dependencies = Program::Dependencies::Machine();
  dependencies.background = background;
  Program program(toolkit, std::move(dependencies));
  single_instance.OnShowRequest([&program] { program.ShowMainWindow(); });
  return run(program);
}

}  // namespace lullbrook
