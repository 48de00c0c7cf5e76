// The Help window inside the whole program: the program's own event loop
// routes HelpButton, the picture's click reaches AboutClick, MainWindow stays
// usable beside the Help window, and closing MainWindow ends everything.
#include <gtest/gtest.h>

#include <QPointer>
#include <QTest>
#include <QTimer>
#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "app/numbering.h"
#include "app/program.h"
#include "help/help_text.h"
#include "rows/row_sliders.h"
#include "ui/qt/widget_access.h"

namespace lullbrook {
namespace {

// Plays the user's gestures one after another while the program runs its own
// loop, each a moment after the last so that the loop handles what it raised.
// A gesture that answers false found the program not ready for it yet (still
// starting, with its window painted and its sound being set up) and is
// played again a moment later.
class ScriptedUser {
 public:
  explicit ScriptedUser(std::vector<std::function<bool()>> gestures)
      : gestures_(std::move(gestures)) {
    QObject::connect(&pace_, &QTimer::timeout, [this] {
      if (next_ < gestures_.size() && gestures_[next_]()) ++next_;
    });
    pace_.start(50);
  }

 private:
  std::vector<std::function<bool()>> gestures_;
  std::size_t next_ = 0;
  QTimer pace_;
};

TEST(HelpInProgramTest, HelpWindowBesideAWorkingMainWindowEndsWithTheProgram) {
  Toolkit toolkit;
  std::vector<std::string> addresses;
  Program program(toolkit,
                  {.open_audio = [] { return AudioOutput::OpenLoopback(44100); },
                   .open_address = [&](std::string_view a) { addresses.emplace_back(a); }});
  QPointer<QWidget> help_window;
  bool help_opened = false;
  bool row_playing_beside_help = false;
  auto click = [&](ControlId control) {
    QTest::mouseClick(ControlWidget(toolkit, control), Qt::LeftButton);
  };

  ScriptedUser user({
      [&] {
        click(kHelpButton);
        return true;
      },
      [&] {
        help_window = WindowWidget(toolkit, kHelpWindow);
        help_opened = help_window != nullptr;
        if (!help_opened) return false;
        click(kAboutPicture);
        toolkit.SetControlText(SoundChooser(1), "Generate 440Hz Sine Wave");
        click(PlayButton(1));
        return true;
      },
      [&] {
        row_playing_beside_help = program.audio()->IsSlotPlaying(SlotOfRow(1));
        WindowWidget(toolkit, kMainWindow)->close();
        return true;
      },
  });

  EXPECT_EQ(program.Run(), 0);
  EXPECT_TRUE(help_opened);
  EXPECT_TRUE(help_window.isNull()) << "the end removes the Help window too";
  EXPECT_FALSE(toolkit.IsWindowOpen(kHelpWindow));
  EXPECT_FALSE(toolkit.IsWindowOpen(kMainWindow));
  EXPECT_EQ(addresses, std::vector<std::string>{std::string(kMakerAddress)});
  EXPECT_TRUE(row_playing_beside_help);
}

}  // namespace
}  // namespace lullbrook
