#pragma once

#include <QColor>
#include <QPushButton>
#include <QSlider>
#include <QWidget>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

class QAccessibleInterface;

namespace lullbrook {

// The Qt widgets behind the toolkit's windows and controls, where plain Qt
// falls short of the desktop's habits.

// Qt's push buttons take Return and Enter only in dialogs; these press the
// focused button on them too, as Space does. A key held down clicks once.
class PushButton : public QPushButton {
 public:
  using QPushButton::QPushButton;

 protected:
  void keyPressEvent(QKeyEvent* event) override;
};

// A top-level window that paints its own background. A palette of its own
// would do the same, but each new palette gets a new cache key, under which
// the style caches its drawings of the window's controls anew: every opening
// of a window with a fresh palette would add to the pixmap cache for good.
//
// Its size is fixed, and it goes back to its normal state when maximised or
// made full screen: Qt's own title bar on Wayland offers a maximise button
// whatever the window's hints, and a desktop's keys may ask for either.
class Window : public QWidget {
 public:
  using QWidget::QWidget;

  void SetBackground(QColor colour);

 protected:
  void paintEvent(QPaintEvent* event) override;
  void changeEvent(QEvent* event) override;

 private:
  std::optional<QColor> background_;
};

// A slider that says where it stands, in words of the program's choosing, in
// its tooltip and to a screen reader (see SpeakTrackBarsInWords).
class TrackBar : public QSlider {
 public:
  using QSlider::QSlider;

  void Describe(std::function<std::string(int32_t position)> words);

 protected:
  // Called for every change of the value, signals blocked or not.
  void sliderChange(SliderChange change) override;

 private:
  void ShowWords();

  std::function<std::string(int32_t)> words_;
};

// An accessibility factory (QAccessible::installFactory) that speaks a
// TrackBar as a slider whose value is its words; Qt's own says the bare number.
QAccessibleInterface* SpeakTrackBarsInWords(const QString& class_name, QObject* object);

}  // namespace lullbrook
