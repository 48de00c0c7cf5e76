// Saves what the X display shows (the whole screen, one window's inner area,
// or a rectangle of it) as a PNG file: the README's screenshots, and the
// clock's digits for tests that watch them change.
// Usage: grab_screen FILE.png [WINDOW_ID [X Y WIDTH HEIGHT]]
#include <QGuiApplication>
#include <QPixmap>
#include <QScreen>
#include <cstdio>
#include <cstdlib>

int main(int argc, char** argv) {
  if (argc != 2 && argc != 3 && argc != 7) {
    std::fprintf(stderr, "usage: grab_screen FILE.png [WINDOW_ID [X Y WIDTH HEIGHT]]\n");
    return 2;
  }
  const WId window = argc >= 3 ? std::strtoul(argv[2], nullptr, 0) : 0;
  // grabWindow's defaults: the whole window.
  int box[4] = {0, 0, -1, -1};
  if (argc == 7) {
    for (int i = 0; i < 4; ++i) box[i] = std::atoi(argv[3 + i]);
  }
  QGuiApplication application(argc, argv);
  const QPixmap shot =
      QGuiApplication::primaryScreen()->grabWindow(window, box[0], box[1], box[2], box[3]);
  return !shot.isNull() && shot.save(QString::fromLocal8Bit(argv[1]), "PNG") ? 0 : 1;
}
