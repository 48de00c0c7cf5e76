#pragma once

#include <QColor>
#include <QComboBox>
#include <QLabel>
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

  // Draws a title bar of its own (title_bar.h) above the room for controls,
  // and a frame around that room. Called before the window is sized.
  void DrawOwnTitleBar(bool minimise_button);
  // Gives the room for controls this size, and the window that room with its
  // own title bar and frame, if it draws them; the size stays fixed.
  void SetRoomSize(int32_t width, int32_t height);
  // Where the controls go: the window itself, or the room under its own
  // title bar.
  QWidget* Room() { return room_ != nullptr ? room_ : this; }
  const QWidget* Room() const { return room_ != nullptr ? room_ : this; }

  void SetBackground(QColor colour);
  // Makes the native window, and from then on takes back at once every
  // request to maximise the window or make it full screen, whoever makes it,
  // so that it keeps its fixed size. On Wayland the window then maps afresh,
  // at its size.
  void StayAtItsSize();

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  // Hidden and shown again: a new surface, which the compositor configures
  // in the normal state.
  void MapAfresh();

  std::optional<QColor> background_;
  QWidget* room_ = nullptr;
};

// A slider that says where it stands, in words of the program's choosing, in
// its tooltip and to a screen reader (see SpeakOwnWidgets).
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

// A drop-down list whose closed box ends a chosen entry too long for it in
// "…", with the whole entry in its tooltip. (Qt drops the list as wide as its
// longest entry.)
class DropDownList : public QComboBox {
 public:
  using QComboBox::QComboBox;

  // The chosen entry as the closed box shows it.
  QString ShownText() const;

 protected:
  // The tooltip is set as it is asked for, whoever changed the entry.
  bool event(QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  // The room the closed box gives its text.
  int TextRoom() const;
};

// A picture that acts as a link: a left click, or Space, Return or Enter while
// it has the keyboard focus (Tab reaches it, and a focus frame shows it), runs
// what it was given; a screen reader sees a link whose action does the same.
class PictureLink : public QLabel {
 public:
  explicit PictureLink(QWidget* parent);

  void OnActivated(std::function<void()> activated) { activated_ = std::move(activated); }
  void Activate() const;

 protected:
  void mousePressEvent(QMouseEvent* event) override;
  void keyPressEvent(QKeyEvent* event) override;
  void paintEvent(QPaintEvent* event) override;

 private:
  std::function<void()> activated_;
};

// An accessibility factory (QAccessible::installFactory) for the widgets
// whose meaning Qt's own interfaces miss: a TrackBar is spoken as a slider
// whose value is its words (Qt's own says the bare number), a PictureLink as a
// link with an action, and an ImageButton (picture.h) as a button that may be
// heard checked and whose action presses it.
QAccessibleInterface* SpeakOwnWidgets(const QString& class_name, QObject* object);

}  // namespace lullbrook
