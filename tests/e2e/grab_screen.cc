// Saves what the X display shows (the whole screen, or one window's inner
// area) as a PNG file, for the README's screenshot.
// Usage: grab_screen FILE.png [WINDOW_ID]
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  if (argc != 2 && argc != 3) {
    std::fprintf(stderr, "usage: grab_screen FILE.png [WINDOW_ID]\n");
    return 2;
  }
  const WId window = argc == 3 ? std::strtoul(argv[2], nullptr, 0) : 0;
  QGuiApplication application(argc, argv);
  const QPixmap shot = QGuiApplication::primaryScreen()->grabWindow(window);
  return !shot.isNull() && shot.save(QString::fromLocal8Bit(argv[1]), "PNG") ? 0 : 1;
}
