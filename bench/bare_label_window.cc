// The yardstick for the program's start: a bare Qt window of the main
// window's size with one label in it, and nothing else.
#include <QApplication>
#include <QLabel>
#include <QWidget>

int main(int argc, char** argv) {
  QApplication application(argc, argv);
  QWidget window;
  window.setWindowTitle(QStringLiteral("Bare window"));
  window.setFixedSize(590, 314);
  QLabel label(QStringLiteral("Lullbrook Compact"), &window);
  label.move(20, 20);
  window.show();
  return application.exec();
}
