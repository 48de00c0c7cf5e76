// Opening and closing the Help window keeps nothing behind: the program's
// own resident memory, read from /proc/self/statm, is compared before and
// after a thousand openings that follow a warm-up filling Qt's caches.
#include <gtest/gtest.h>
#include <unistd.h>

#include <QCoreApplication>
#include <QEvent>
#include <QTest>
#include <fstream>

#include "app/numbering.h"
#include "app/program.h"
#include "ui/qt/widget_access.h"

namespace lullbrook {
namespace {

long ResidentKilobytes() {
  std::ifstream statm("/proc/self/statm");
  long total_pages = 0;
  long resident_pages = 0;
  statm >> total_pages >> resident_pages;
  return resident_pages * (sysconf(_SC_PAGESIZE) / 1024);
}

TEST(HelpMemoryTest, AThousandOpeningsLeaveResidentMemoryWithinOneMegabyte) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "AddressSanitizer keeps freed memory resident in its quarantine";
#endif
  Toolkit toolkit;
  Program program(toolkit, {.open_audio = [] { return AudioOutput::OpenLoopback(44100); },
                            .open_address = [](std::string_view) {}});
  ASSERT_TRUE(program.StartUp());
  // A person's click on Help/About, handled as the loop would, with the
  // window's deferred deletions delivered.
  const auto click_help = [&] {
    QTest::mouseClick(ControlWidget(toolkit, kHelpButton), Qt::LeftButton);
    while (auto event = toolkit.TakeEventIfAny()) program.HandleEvent(*event);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
  };
  const auto open_and_close = [&](int times) {
    for (int i = 0; i < times; ++i) {
      click_help();
      ASSERT_TRUE(toolkit.IsWindowOpen(kHelpWindow));
      click_help();
      ASSERT_FALSE(toolkit.IsWindowOpen(kHelpWindow));
    }
  };
  open_and_close(200);
  const long before = ResidentKilobytes();
  open_and_close(1000);
  const long after = ResidentKilobytes();
  EXPECT_LT(after - before, 1024) << "resident memory went from " << before << " kB to " << after
                                  << " kB";
  program.End();
}

}  // namespace
}  // namespace lullbrook
