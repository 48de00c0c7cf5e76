#include "platform/end_signals.h"

#include <gtest/gtest.h>

#include <QTest>
#include <csignal>
#include <ostream>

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
