#include "ui/qt/widgets.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QKeyEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QWindow>
#include <utility>

namespace lullbrook {
namespace {

class SpokenTrackBar : public QAccessibleWidget, public QAccessibleValueInterface {
 public:
  explicit SpokenTrackBar(TrackBar* bar) : QAccessibleWidget(bar, QAccessible::Slider) {}

  QString text(QAccessible::Text kind) const override {
    if (kind == QAccessible::Value) return bar()->toolTip();
    // The tooltip is the value, not a description.
    if (kind == QAccessible::Description) return bar()->accessibleDescription();
    return QAccessibleWidget::text(kind);
  }
  void* interface_cast(QAccessible::InterfaceType kind) override {
    if (kind == QAccessible::ValueInterface) return static_cast<QAccessibleValueInterface*>(this);
    return QAccessibleWidget::interface_cast(kind);
  }
  QVariant currentValue() const override { return bar()->value(); }
  void setCurrentValue(const QVariant& value) override { bar()->setValue(value.toInt()); }
  QVariant maximumValue() const override { return bar()->maximum(); }
  QVariant minimumValue() const override { return bar()->minimum(); }
  QVariant minimumStepSize() const override { return bar()->singleStep(); }

 private:
  TrackBar* bar() const { return static_cast<TrackBar*>(widget()); }
};

}  // namespace

void PushButton::keyPressEvent(QKeyEvent* event) {
  const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
  const bool plain = (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
  if (!enter || !plain) {
    QPushButton::keyPressEvent(event);
    return;
  }
  if (!event->isAutoRepeat()) click();
}

void Window::SetBackground(QColor colour) {
  background_ = colour;
  update();
}

void Window::paintEvent(QPaintEvent* event) {
  if (background_) QPainter(this).fillRect(event->rect(), *background_);
}

// Qt's own title bar on Wayland shows a maximise button whatever the window's
// hints, and a window manager's keys may maximise a window of fixed size too,
// which would then sit at its size in a frame or a state that says otherwise.
// Every such request, from Qt's title bar, the desktop or the program, is
// taken back as soon as Qt's window has it: the desktop is asked for the
// normal state again, and the widget follows. (Weston still drops a Qt 6.4
// program whose title bar asks: it configures the window at the size of the
// screen, and Qt acknowledges that with the fixed size before the taking back
// reaches it.)
void Window::StayAtItsSize() {
  QWindow* handle = (winId(), windowHandle());
  QObject::connect(handle, &QWindow::windowStateChanged, this,
                   [this, handle](Qt::WindowState state) {
                     if (state != Qt::WindowMaximized && state != Qt::WindowFullScreen) return;
                     handle->setWindowStates(Qt::WindowNoState);
                     setWindowState(Qt::WindowNoState);  // when the request came through the widget
                   });
}

void TrackBar::Describe(std::function<std::string(int32_t position)> words) {
  words_ = std::move(words);
  ShowWords();
}

void TrackBar::sliderChange(SliderChange change) {
  QSlider::sliderChange(change);
  if (change == SliderValueChange) ShowWords();
}

void TrackBar::ShowWords() {
  if (words_) setToolTip(QString::fromStdString(words_(value())));
}

QAccessibleInterface* SpeakTrackBarsInWords(const QString&, QObject* object) {
  auto* bar = dynamic_cast<TrackBar*>(object);
  return bar == nullptr ? nullptr : new SpokenTrackBar(bar);
}

}  // namespace lullbrook
