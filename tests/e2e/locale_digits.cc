// Prints the number 6 as Qt writes it in the locale it takes from the
// environment, so an end-to-end test can make sure that a locale with digits
// of its own is in force for the program it starts the same way.
#include <QCoreApplication>
#include <QLocale>
#include <cstdio>

int main(int argc, char** argv) {
  QCoreApplication application(argc, argv);
  std::puts(QLocale().toString(6).toUtf8().constData());
  return 0;
}
