#include "platform/end_signals.h"

#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <QTest>
#include <chrono>
#include <csignal>
#include <ostream>
#include <thread>

namespace lullbrook {
namespace {

// What the signal did before the test; put back when the test ends.
class KeptDisposition {
 public:
  explicit KeptDisposition(int signal) : signal_(signal) { sigaction(signal, nullptr, &kept_); }
  ~KeptDisposition() { sigaction(signal_, &kept_, nullptr); }

 private:
  int signal_;
  struct sigaction kept_ {};
};

bool Ignored(int signal) {
  struct sigaction now {};
  sigaction(signal, nullptr, &now);
  return now.sa_handler == SIG_IGN;
}

struct EndSignal {
  const char* name;
  int number;
};
void PrintTo(const EndSignal& signal, std::ostream* os) { *os << signal.name; }

class EndSignalsTest : public testing::TestWithParam<EndSignal> {};

// The signal is turned into one call from the event loop, however many came
// before the loop came round; afterwards the signal does what it did before.
TEST_P(EndSignalsTest, SignalBecomesOneCallFromTheEventLoop) {
  const int signal = GetParam().number;
  const KeptDisposition kept(signal);
  std::signal(signal, SIG_DFL);  // as a program started from a desktop finds it
  int calls = 0;
  {
    const EndSignals end([&calls] { ++calls; });
    std::raise(signal);
    std::raise(signal);
    EXPECT_EQ(calls, 0) << "nothing runs inside the signal handler";
    EXPECT_TRUE(QTest::qWaitFor([&calls] { return calls > 0; }, 20'000));
    QTest::qWait(50);
    EXPECT_EQ(calls, 1);
  }
  struct sigaction after {};
  sigaction(signal, nullptr, &after);
  EXPECT_EQ(after.sa_handler, SIG_DFL);
}

// A program whose thread is held where the event loop cannot come round (a
// sound library waiting for a thread that could not start) still ends, with
// code 0, once the bound has passed since the signal.
TEST_P(EndSignalsTest, AProgramHeldPastTheBoundEndsWithCodeZero) {
  const int signal = GetParam().number;
  const auto sent = std::chrono::steady_clock::now();
  const pid_t held = fork();
  if (held == 0) {
    std::signal(signal, SIG_DFL);
    const EndSignals end([] {});
    std::raise(signal);
    for (;;) pause();  // never back to the event loop
  }
  ASSERT_GT(held, 0);
  int status = 0;
  while (waitpid(held, &status, WNOHANG) == 0) {
    if (std::chrono::steady_clock::now() - sent > std::chrono::seconds(30)) {
      kill(held, SIGKILL);
      waitpid(held, &status, 0);
      FAIL() << "the held program did not end within 30 s of the signal";
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0)
      << "ended by signal " << (WIFSIGNALED(status) ? WTERMSIG(status) : 0) << ", code "
      << (WIFEXITED(status) ? WEXITSTATUS(status) : -1);
  EXPECT_GE(std::chrono::steady_clock::now() - sent,
            std::chrono::seconds(EndSignals::kEndBoundSeconds - 1))
      << "it ended before the event loop had its chance";
}

// nohup and background jobs start a program with these ignored; so they stay.
TEST_P(EndSignalsTest, SignalIgnoredAtStartStaysIgnored) {
  const int signal = GetParam().number;
  const KeptDisposition kept(signal);
  std::signal(signal, SIG_IGN);
  int calls = 0;
  const EndSignals end([&calls] { ++calls; });
  EXPECT_TRUE(Ignored(signal));
  std::raise(signal);
  QTest::qWait(50);
  EXPECT_EQ(calls, 0);
}

INSTANTIATE_TEST_SUITE_P(EveryEndSignal, EndSignalsTest,
                         testing::Values(EndSignal{"SIGTERM", SIGTERM}, EndSignal{"SIGHUP", SIGHUP},
                                         EndSignal{"SIGINT", SIGINT},
                                         EndSignal{"SIGQUIT", SIGQUIT}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace lullbrook
