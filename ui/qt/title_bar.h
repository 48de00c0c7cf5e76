#pragma once

#include <QAbstractButton>
#include <QWidget>

namespace lullbrook {

// Whether the program draws its windows' title bars itself. It does on a
// Wayland compositor that leaves title bars to its programs, as Weston and
// GNOME's do (no xdg-decoration among its globals): Qt 6.4's own title bar
// there offers to maximise a window of fixed size. Not where the user set
// QT_WAYLAND_DISABLE_WINDOWDECORATION: that asks for no title bar at all.
// Asked of the compositor once, after Qt has chosen its platform.
bool DrawsOwnTitleBars();

// The colour of the title bar and the frame: a shade darker than the
// desktop's window colour, so that the bar stands apart from the window.
QColor TitleBarColour(const QPalette& palette);

// One button of the title bar: a sign drawn in the title's colour, a light
// plate under it while the pointer is over it; it never takes the focus.
class TitleButton : public QAbstractButton {
 public:
  enum class Sign { kMinimise, kClose };
  TitleButton(Sign sign, QWidget* parent);

  QSize sizeHint() const override;

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  Sign sign_;
};

// The title bar the program draws on a window, with a thin border around the
// rest: the window's title in the middle, a minimise button when asked for,
// and a close button, which asks the window to close as the desktop's own
// would. Dragging the bar moves the window. It has no maximise button: the
// program's windows keep their size. Made on a top-level widget not yet
// shown, it covers the whole window beneath its contents, follows its size,
// title and activation, asks the desktop for no title bar, and keeps what the
// window lays out inside its border (the window's contents margins).
class TitleBar : public QWidget {
 public:
  static constexpr int kHeight = 30;
  // The border's width, left, right and below.
  static constexpr int kBorder = 3;

  TitleBar(QWidget* window, bool minimise_button);

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;
  void paintEvent(QPaintEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  void resizeEvent(QResizeEvent* event) override;

 private:
  TitleButton* minimise_ = nullptr;
  TitleButton* close_;
};

}  // namespace lullbrook
