#include <QApplication>

#include "app/program.h"
#include "platform/toolkit.h"

int main(int argc, char** argv) {
  // The program takes no arguments: whatever is given is not even shown to Qt.
  int no_arguments = argc > 0 ? 1 : 0;
  QApplication application(no_arguments, argv);
  lullbrook::Toolkit toolkit;
  lullbrook::Program program(toolkit, lullbrook::Program::Surroundings::Machine());
  return program.Run();
}
