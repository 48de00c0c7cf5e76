#include "platform/end_signals.h"

#include <fcntl.h>
#include <unistd.h>

#include <QSocketNotifier>
#include <array>
#include <cassert>
#include <cerrno>
#include <csignal>
#include <utility>

namespace lullbrook {
namespace {

constexpr std::array kEndSignals = {SIGTERM, SIGHUP, SIGINT, SIGQUIT};

// Where the handler writes; -1 when no EndSignals is alive.
volatile sig_atomic_t signal_pipe = -1;
std::array<struct sigaction, kEndSignals.size()> before{};
struct sigaction alarm_before {};

// Only async-signal-safe calls here: one write and the alarm that bounds the
// end, with errno kept as it was.
extern "C" void NoteSignal(int) {
  const int saved = errno;
  const char byte = 1;
  if (signal_pipe >= 0) (void)!write(signal_pipe, &byte, 1);
  // The bound runs from the first signal: a later one leaves it as it was.
  const unsigned left = alarm(EndSignals::kEndBoundSeconds);
  if (left != 0) alarm(left);
  errno = saved;
}

// The end took longer than its bound.
extern "C" void EndNow(int) { _exit(0); }

bool WasIgnored(const struct sigaction& action) {
  return (action.sa_flags & SA_SIGINFO) == 0 && action.sa_handler == SIG_IGN;
}

}  // namespace

class EndSignals::Watcher : public QSocketNotifier {
 public:
  using QSocketNotifier::QSocketNotifier;
};

EndSignals::EndSignals(std::function<void()> on_signal) : on_signal_(std::move(on_signal)) {
  assert(signal_pipe == -1);
  if (pipe2(pipe_, O_CLOEXEC | O_NONBLOCK) != 0) return;
  signal_pipe = pipe_[1];
  watcher_ = std::make_unique<Watcher>(pipe_[0], QSocketNotifier::Read);
  QObject::connect(watcher_.get(), &QSocketNotifier::activated, [this] { TakeSignals(); });
  struct sigaction action {};
  action.sa_handler = NoteSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (size_t i = 0; i < kEndSignals.size(); ++i) {
    sigaction(kEndSignals[i], nullptr, &before[i]);
    if (!WasIgnored(before[i])) sigaction(kEndSignals[i], &action, nullptr);
  }
  action.sa_handler = EndNow;
  sigaction(SIGALRM, &action, &alarm_before);
}

EndSignals::~EndSignals() {
  if (pipe_[0] < 0) return;
  for (size_t i = 0; i < kEndSignals.size(); ++i) sigaction(kEndSignals[i], &before[i], nullptr);
  alarm(0);  // ended within the bound
  sigaction(SIGALRM, &alarm_before, nullptr);
  signal_pipe = -1;
  watcher_.reset();
  close(pipe_[0]);
  close(pipe_[1]);
}

// Several signals before the loop came round are one request to end.
void EndSignals::TakeSignals() {
  char bytes[64];
  while (read(pipe_[0], bytes, sizeof bytes) > 0) {
  }
  on_signal_();
}

}  // namespace lullbrook
