#include "ui/qt/frame_centring.h"

#include <gtest/gtest.h>

#include <QScreen>
#include <QTest>
#include <QWidget>

namespace lullbrook {
namespace {

// The frames a window manager puts around MainWindow's 590 x 314 inner area:
// none, a thin border, and a 20-pixel title bar over 1-pixel borders.
TEST(CentredFramePositionTest, HalfTheRoomTheScreenLeavesByTheOuterFrame) {
  const struct {
    const char* name;
    QRect screen;
    QSize outer;
    QPoint expected;
  } cases[] = {
      {"no frame", {0, 0, 1024, 768}, {590, 314}, {217, 227}},
      {"thin border", {0, 0, 1024, 768}, {594, 318}, {215, 225}},
      {"title bar", {0, 0, 1024, 768}, {592, 335}, {216, 216}},
      {"odd room rounds down", {0, 0, 1025, 769}, {592, 335}, {216, 217}},
      {"second screen to the right", {1920, 0, 1280, 1024}, {802, 421}, {2159, 301}},
      {"larger than the screen: at its origin", {0, 0, 640, 480}, {802, 500}, {0, 0}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(CentredFramePosition(c.screen, c.outer), c.expected);
  }
}

// Without a window manager the frame is the inner area; a later move by the
// user is not undone.
TEST(CentreFrameOnScreenTest, CentresTheShownWindowAndLeavesTheUsersMovesAlone) {
  QWidget window;
  window.setFixedSize(300, 200);
  window.show();
  ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
  CentreFrameOnScreen(&window);
  const QRect screen = window.screen()->geometry();
  EXPECT_EQ(window.frameGeometry().topLeft(),
            CentredFramePosition(screen, window.frameGeometry().size()));
  const QPoint moved = window.frameGeometry().topLeft() + QPoint(40, 30);
  window.move(moved);
  QTest::qWait(20);
  EXPECT_EQ(window.frameGeometry().topLeft(), moved);
}

}  // namespace
}  // namespace lullbrook
