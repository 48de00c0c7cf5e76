#include "ui/qt/widgets.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QStyleOptionComboBox>
#include <QStyleOptionFocusRect>
#include <QStylePainter>
#include <QWindow>
#include <utility>

#include "ui/qt/picture.h"
#include "ui/qt/title_bar.h"

namespace lullbrook {
namespace {

class SpokenTrackBar : public QAccessibleWidget, public QAccessibleValueInterface {
 public:
  explicit SpokenTrackBar(TrackBar* bar) : QAccessibleWidget(bar, QAccessible::Slider) {}

  // The words are the value. Qt's bridge to the desktop's accessibility bus
  // hands on only the number as the value, so the words are the description
  // too, which screen readers speak after it.
  QString text(QAccessible::Text kind) const override {
    if (kind == QAccessible::Value || kind == QAccessible::Description) return bar()->toolTip();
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

class SpokenPictureLink : public QAccessibleWidget {
 public:
  explicit SpokenPictureLink(PictureLink* link) : QAccessibleWidget(link, QAccessible::Link) {}

  QStringList actionNames() const override {
    return QStringList(pressAction()) + QAccessibleWidget::actionNames();
  }
  void doAction(const QString& action) override {
    if (action == pressAction()) {
      link()->Activate();
    } else {
      QAccessibleWidget::doAction(action);
    }
  }

 private:
  PictureLink* link() const { return static_cast<PictureLink*>(widget()); }
};

// Qt's own interface would speak a checkable button's action as a toggle,
// which does not click it.
class SpokenImageButton : public QAccessibleWidget {
 public:
  explicit SpokenImageButton(ImageButton* button)
      : QAccessibleWidget(button, QAccessible::Button) {}

  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    state.checkable = true;
    state.checked = button()->HeardChecked();
    state.pressed = button()->isDown();
    return state;
  }
  QString text(QAccessible::Text kind) const override {
    if (kind == QAccessible::Name && button()->accessibleName().isEmpty()) return button()->text();
    return QAccessibleWidget::text(kind);
  }
  QStringList actionNames() const override {
    return QStringList(pressAction()) + QAccessibleWidget::actionNames();
  }
  void doAction(const QString& action) override {
    if (action == pressAction()) {
      button()->click();
    } else {
      QAccessibleWidget::doAction(action);
    }
  }

 private:
  ImageButton* button() const { return static_cast<ImageButton*>(widget()); }
};

// The keys that press the focused control, as on buttons.
bool IsPressKey(const QKeyEvent& event) {
  const bool plain = (event.modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier;
  const int key = event.key();
  return plain && (key == Qt::Key_Space || key == Qt::Key_Return || key == Qt::Key_Enter);
}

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

void Window::DrawOwnTitleBar(bool minimise_button) {
  new TitleBar(this, minimise_button);
  room_ = new QWidget(this);
  room_->move(TitleBar::kBorder, TitleBar::kHeight);
}

void Window::SetRoomSize(int32_t width, int32_t height) {
  Room()->resize(width, height);
  const QMargins frame = contentsMargins();
  setFixedSize(width + frame.left() + frame.right(), height + frame.top() + frame.bottom());
}

void Window::SetBackground(QColor colour) {
  background_ = colour;
  update();
}

// Only the room: a title bar of the window's own paints the rest.
void Window::paintEvent(QPaintEvent* event) {
  if (!background_) return;
  const QRect room = room_ != nullptr ? room_->geometry() : rect();
  QPainter(this).fillRect(event->rect() & room, *background_);
}

// Qt's own title bar on Wayland shows a maximise button whatever the window's
// hints, and a window manager's keys may maximise a window of fixed size too,
// which would then sit at its size in a frame or a state that says otherwise.
// Every such request, from Qt's title bar, the desktop or the program, is
// taken back as soon as Qt's window has it: the desktop is asked for the
// normal state again, and the widget follows.
// A Wayland compositor that maximises a window wants it at the size it
// configured, and Weston drops a program that commits another size; Qt 6.4
// has already acknowledged the maximised (or full-screen) state with the
// fixed size by now, and Weston sends no normal state until that is
// committed. So on Wayland the window's surface is made afresh instead,
// before it commits: it maps again at its size, in the normal state.
void Window::StayAtItsSize() {
  QWindow* handle = (winId(), windowHandle());
  const bool wayland = QGuiApplication::platformName() == QLatin1String("wayland");
  QObject::connect(handle, &QWindow::windowStateChanged, this,
                   [this, handle, wayland](Qt::WindowState state) {
                     if (state != Qt::WindowMaximized && state != Qt::WindowFullScreen) return;
                     handle->setWindowStates(Qt::WindowNoState);
                     setWindowState(Qt::WindowNoState);  // when the request came through the widget
                     if (wayland) MapAfresh();
                   });
}

void Window::MapAfresh() {
  hide();
  show();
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

int DropDownList::TextRoom() const {
  QStyleOptionComboBox option;
  initStyleOption(&option);
  // The style draws the text a pixel in from each side of the edit field.
  return style()
             ->subControlRect(QStyle::CC_ComboBox, &option, QStyle::SC_ComboBoxEditField, this)
             .width() -
         2;
}

QString DropDownList::ShownText() const {
  return fontMetrics().elidedText(currentText(), Qt::ElideRight, TextRoom());
}

bool DropDownList::event(QEvent* event) {
  if (event->type() == QEvent::ToolTip) {
    setToolTip(ShownText() == currentText() ? QString() : currentText());
  }
  return QComboBox::event(event);
}

void DropDownList::paintEvent(QPaintEvent*) {
  QStylePainter painter(this);
  QStyleOptionComboBox option;
  initStyleOption(&option);
  painter.drawComplexControl(QStyle::CC_ComboBox, option);
  option.currentText = ShownText();
  painter.drawControl(QStyle::CE_ComboBoxLabel, option);
}

PictureLink::PictureLink(QWidget* parent) : QLabel(parent) { setFocusPolicy(Qt::StrongFocus); }

void PictureLink::Activate() const {
  if (activated_) activated_();
}

void PictureLink::mousePressEvent(QMouseEvent* event) {
  if (event->button() != Qt::LeftButton) {
    QLabel::mousePressEvent(event);
    return;
  }
  Activate();
}

void PictureLink::keyPressEvent(QKeyEvent* event) {
  if (!IsPressKey(*event)) {
    QLabel::keyPressEvent(event);
    return;
  }
  if (!event->isAutoRepeat()) Activate();
}

void PictureLink::paintEvent(QPaintEvent* event) {
  QLabel::paintEvent(event);
  if (!hasFocus()) return;
  QStylePainter painter(this);
  QStyleOptionFocusRect frame;
  frame.initFrom(this);
  painter.drawPrimitive(QStyle::PE_FrameFocusRect, frame);
}

QAccessibleInterface* SpeakOwnWidgets(const QString&, QObject* object) {
  if (auto* bar = dynamic_cast<TrackBar*>(object)) return new SpokenTrackBar(bar);
  if (auto* link = dynamic_cast<PictureLink*>(object)) return new SpokenPictureLink(link);
  if (auto* button = dynamic_cast<ImageButton*>(object)) return new SpokenImageButton(button);
  return nullptr;
}

}  // namespace lullbrook
