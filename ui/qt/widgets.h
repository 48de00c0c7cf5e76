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
class Window : public QWidget {
 public:
  using QWidget::QWidget;

  void SetBackground(QColor colour);
  // Makes the native window, and from then on takes back at once every
  // request to maximise the window or make it full screen, whoever makes it,
  // so that it keeps its fixed size.
  void StayAtItsSize();

 protected:
  void paintEvent(QPaintEvent* event) override;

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
