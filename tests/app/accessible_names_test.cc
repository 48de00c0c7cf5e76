// What a screen reader speaks for each control of both windows: it asks Qt's
// accessibility layer, as an assistive technology does, for the name of every
// control the windows hold.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleInterface>
#include <QTest>
#include <set>
#include <string>
#include <vector>

#include "app/numbering.h"
#include "app/program.h"
#include "rows/row_sliders.h"
#include "ui/qt/widget_access.h"

namespace lullbrook {
namespace {

QString SpokenName(QWidget* widget) {
  QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(widget);
  return spoken == nullptr ? QString() : spoken->text(QAccessible::Name).trimmed();
}

// Everything a screen reader speaks for a control: its name, then its
// description when that adds something.
QString SpokenText(QWidget* widget) {
  QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(widget);
  if (spoken == nullptr) return {};
  const QString name = spoken->text(QAccessible::Name).trimmed();
  const QString description = spoken->text(QAccessible::Description).trimmed();
  return description.isEmpty() || description == name ? name : name + ", " + description;
}

// How many controls lie directly in the window, not hidden. Each must have a
// name, and no two may be spoken alike, or a listener could not tell them
// apart.
size_t CountControlsWithNamesOfTheirOwn(QWidget* window) {
  std::set<QString> spoken;
  auto controls = window->findChildren<QWidget*>(Qt::FindDirectChildrenOnly);
  controls.removeIf([](QWidget* control) { return control->isHidden(); });
  for (QWidget* control : controls) {
    EXPECT_FALSE(SpokenName(control).isEmpty())
        << control->metaObject()->className() << " at (" << control->x() << ", " << control->y()
        << ") has no name";
    EXPECT_TRUE(spoken.insert(SpokenText(control)).second)
        << "two controls are spoken as \"" << SpokenText(control).toStdString() << "\"";
  }
  return controls.size();
}

class AccessibleNamesTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(program_.StartUp());
    QTest::mouseClick(ControlWidget(toolkit_, kHelpButton), Qt::LeftButton);
    while (auto event = toolkit_.TakeEventIfAny()) program_.HandleEvent(*event);
    ASSERT_TRUE(toolkit_.IsWindowOpen(kHelpWindow));
  }

  void TearDown() override { program_.End(); }

  Toolkit toolkit_;
  Program program_{toolkit_,
                   {.open_audio = [] { return AudioOutput::OpenLoopback(44100); },
                    .open_address = [](std::string_view) {}}};
};

TEST_F(AccessibleNamesTest, EveryControlOfBothWindowsHasANameOfItsOwn) {
  // Five rows of five controls, then the captions, buttons, clock, spin boxes
  // and the terms notice: the walk met every control.
  EXPECT_EQ(CountControlsWithNamesOfTheirOwn(WindowWidget(toolkit_, kMainWindow)),
            5u * kRowCount + 10u);
  EXPECT_EQ(CountControlsWithNamesOfTheirOwn(WindowWidget(toolkit_, kHelpWindow)), 2u);
}

TEST_F(AccessibleNamesTest, EachControlIsSpokenAsAListenerKnowsIt) {
  struct Named {
    ControlId control;
    std::string name;
  };
  std::vector<Named> table = {
      {kHelpButton, "Help and about"},
      {kAlarmButton, "Enable Alarm"},  // by its text, which turns to "ALARM" while it rings
      {kHourSpin, "Alarm hour"},
      {kMinuteSpin, "Alarm minute"},
      {kHourLabel, "HOUR"},
      {kMinuteLabel, "MINUTE"},
      {kRateLabel, "RATE"},
      {kVolumeLabel, "VOLUME"},
      {kClockText, toolkit_.ControlText(kClockText)},  // the time it shows
      {kHelpEditor, "Help text"},
      {kAboutPicture, "About picture"},
  };
  for (int32_t row = 1; row <= kRowCount; ++row) {
    const std::string prefix = "Row " + std::to_string(row) + " ";
    table.push_back({SoundChooser(row), prefix + "sound"});
    table.push_back({PlayButton(row), prefix + "play"});
    table.push_back({StopButton(row), prefix + "stop"});
    table.push_back({RateSlider(row), prefix + "rate"});
    table.push_back({VolumeSlider(row), prefix + "volume"});
  }
  for (const Named& named : table) {
    const QString spoken = SpokenText(ControlWidget(toolkit_, named.control));
    const QString name = QString::fromStdString(named.name);
    // A list's name follows its chosen entry, a slider's words follow its name.
    EXPECT_TRUE(spoken == name || spoken.endsWith(", " + name) || spoken.startsWith(name + ", "))
        << "control " << named.control << " is spoken as \"" << spoken.toStdString() << "\"";
  }
}

QString SpokenValue(QWidget* widget) {
  QAccessibleInterface* spoken = QAccessible::queryAccessibleInterface(widget);
  return spoken == nullptr ? QString() : spoken->text(QAccessible::Value);
}

// Each slider says where it stands, in its tooltip and to a screen reader:
// RATE in samples per second, as the row plays its sound, VOLUME by number.
TEST_F(AccessibleNamesTest, SlidersSayWhereTheyStandInWords) {
  const auto expect_words = [&](ControlId slider, const char* words) {
    QWidget* widget = ControlWidget(toolkit_, slider);
    EXPECT_EQ(widget->toolTip().toStdString(), words) << "slider " << slider;
    EXPECT_EQ(SpokenValue(widget).toStdString(), words) << "slider " << slider;
  };
  for (int32_t row = 1; row <= kRowCount; ++row) {
    expect_words(RateSlider(row), "44100 samples per second");
    expect_words(VolumeSlider(row), "volume 100");
  }
  const struct {
    ControlId slider;
    Qt::Key key;
    const char* words;
  } moves[] = {
      {RateSlider(2), Qt::Key_Right, "44200 samples per second"},
      {RateSlider(2), Qt::Key_End, "100000 samples per second"},
      {RateSlider(2), Qt::Key_Home, "100 samples per second"},
      {VolumeSlider(2), Qt::Key_PageDown, "volume 90"},
      {VolumeSlider(2), Qt::Key_Home, "volume 1"},
  };
  for (const auto& move : moves) {
    QTest::keyClick(ControlWidget(toolkit_, move.slider), move.key);
    expect_words(move.slider, move.words);
  }
  // A new choice puts the rate back without a gesture on the slider.
  QTest::keyClick(ControlWidget(toolkit_, SoundChooser(2)), Qt::Key_Down);
  while (auto event = toolkit_.TakeEventIfAny()) program_.HandleEvent(*event);
  expect_words(RateSlider(2), "44100 samples per second");
}

TEST_F(AccessibleNamesTest, TextsThatChangeAreSpokenAsTheyNowRead) {
  toolkit_.SetControlText(kClockText, "23:59:58");
  toolkit_.SetControlText(kAlarmButton, "ALARM");
  EXPECT_EQ(SpokenName(ControlWidget(toolkit_, kClockText)), "23:59:58");
  EXPECT_EQ(SpokenName(ControlWidget(toolkit_, kAlarmButton)), "ALARM");
}

}  // namespace
}  // namespace lullbrook
