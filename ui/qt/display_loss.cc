#include "ui/qt/display_loss.h"

#include <stdlib.h>

#include <QString>
#include <QtGlobal>
#include <array>
#include <cassert>
#include <cstdio>
#include <utility>

namespace lullbrook {
namespace {

// The living guard's silencing; null when none lives. An exit handler cannot
// be taken back, so it is registered once and asks this.
const std::function<void()>* silence_on_display_loss = nullptr;
QtMessageHandler usual_messages = nullptr;

// Qt's Wayland plugin ends the program with _exit(1), which no exit handler
// sees, right after one of these warnings.
constexpr std::array<const char*, 2> kWaylandConnectionLost = {
    "The Wayland connection broke", "The Wayland connection experienced a fatal error"};

[[noreturn]] void EndSilenced() {
  (*silence_on_display_loss)();
  std::fflush(nullptr);
  std::_Exit(0);
}

// Qt's xcb plugin ends the program with exit(1). Runs within exit(), on
// whichever thread called it, with the exit code.
void OnExit(int code, void*) {
  if (code != 0 && silence_on_display_loss != nullptr) EndSilenced();
}

bool NamesLostWaylandConnection(const QString& message) {
  for (const char* start : kWaylandConnectionLost) {
    if (message.startsWith(QLatin1String(start))) return true;
  }
  return false;
}

// Passes every message on as before, then ends the program if it was the
// last word of Qt's Wayland plugin.
void WatchMessages(QtMsgType type, const QMessageLogContext& context, const QString& message) {
  if (usual_messages != nullptr) {
    usual_messages(type, context, message);
  } else {
    std::fprintf(stderr, "%s\n", qPrintable(message));
  }
  if (type == QtWarningMsg && silence_on_display_loss != nullptr &&
      NamesLostWaylandConnection(message)) {
    EndSilenced();
  }
}

}  // namespace

CleanExitOnDisplayLoss::CleanExitOnDisplayLoss(std::function<void()> silence)
    : silence_(std::move(silence)) {
  assert(silence_on_display_loss == nullptr);
  static const bool registered = on_exit(OnExit, nullptr) == 0;
  if (!registered) return;
  silence_on_display_loss = &silence_;
  usual_messages = qInstallMessageHandler(WatchMessages);
}

CleanExitOnDisplayLoss::~CleanExitOnDisplayLoss() {
  if (silence_on_display_loss == nullptr) return;
  silence_on_display_loss = nullptr;
  qInstallMessageHandler(usual_messages);
}

}  // namespace lullbrook
