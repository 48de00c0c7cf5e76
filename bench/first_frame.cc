// Starts a program on the X display and measures, from just before its exec,
// when its first window is mapped and when that window first shows a painted
// frame (at least four colours in its pixels: a window mapped but not yet
// painted shows one colour, or the root window's two), then ends the program
// with SIGTERM.
// Usage: first_frame PROGRAM [ARGUMENT...]
// Prints "MAP_MS PAINT_MS" on standard output; exit status 1 when no window
// was painted within 30 s.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <signal.h>
#include <sys/select.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <set>

namespace {

using Clock = std::chrono::steady_clock;
constexpr auto kBound = std::chrono::seconds(30);
constexpr size_t kPaintedColours = 4;

double MsSince(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// A window that is not yet viewable answers XGetImage with an error, which is
// no reason to end.
int IgnoreErrors(Display*, XErrorEvent*) { return 0; }

// Waits for the first top-level window the program maps; 0 after the bound.
Window FirstMapped(Display* display, Clock::time_point start) {
  while (Clock::now() - start < kBound) {
    while (XPending(display) > 0) {
      XEvent event;
      XNextEvent(display, &event);
      if (event.type == MapNotify && !event.xmap.override_redirect) return event.xmap.window;
    }
    fd_set readable;
    FD_ZERO(&readable);
    FD_SET(ConnectionNumber(display), &readable);
    timeval tick{0, 1000};
    select(ConnectionNumber(display) + 1, &readable, nullptr, nullptr, &tick);
  }
  return 0;
}

// Whether the window's pixels hold a painted frame.
bool Painted(Display* display, Window window) {
  XWindowAttributes attributes;
  if (XGetWindowAttributes(display, window, &attributes) == 0) return false;
  XImage* image =
      XGetImage(display, window, 0, 0, attributes.width, attributes.height, AllPlanes, ZPixmap);
  if (image == nullptr) return false;
  std::set<unsigned long> colours;
  for (int y = 0; y < image->height && colours.size() < kPaintedColours; y += 2) {
    for (int x = 0; x < image->width && colours.size() < kPaintedColours; ++x) {
      colours.insert(XGetPixel(image, x, y));
    }
  }
  XDestroyImage(image);
  return colours.size() >= kPaintedColours;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr, "usage: first_frame PROGRAM [ARGUMENT...]\n");
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  if (display == nullptr) {
    std::fprintf(stderr, "first_frame: no X display\n");
    return 2;
  }
  XSetErrorHandler(&IgnoreErrors);
  XSelectInput(display, DefaultRootWindow(display), SubstructureNotifyMask);
  XSync(display, False);
  const Clock::time_point start = Clock::now();
  const pid_t program = fork();
  if (program == 0) {
    execvp(argv[1], argv + 1);
    _exit(127);
  }
  const Window window = FirstMapped(display, start);
  const double mapped_ms = MsSince(start);
  double painted_ms = -1;
  while (window != 0 && Clock::now() - start < kBound) {
    if (Painted(display, window)) {
      painted_ms = MsSince(start);
      break;
    }
    usleep(500);
  }
  kill(program, SIGTERM);
  waitpid(program, nullptr, 0);
  if (painted_ms < 0) {
    std::fprintf(stderr, "first_frame: no painted window within 30 s\n");
    return 1;
  }
  std::printf("%.1f %.1f\n", mapped_ms, painted_ms);
  return 0;
}
