/*
 * Gives the program numbered windows, controls, pictures, fonts and timers, each kept in a map in
 * the private State and backed by a Qt widget or value. Widget signals, close requests and left
 * clicks become ToolkitEvents in one queue. WaitForEvent runs a nested event loop until Raise or
 * RaisePress puts something there and quits it. Controls always go into the last opened window
 * that is still open, and every later operation first checks that the number names a control of a
 * kind it accepts. While ShowMessageBox's modal box runs, timer events can be sent to a separate
 * handler instead of the queue.
 */
#include "platform/toolkit.h"

#include <QAccessible>
#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QEventLoop>
#include <QFont>
#include <QGuiApplication>
#include <QIcon>
#include <QImageReader>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QMenu>
#include <QMessageBox>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QTextCursor>
#include <QTimer>
#include <QWindow>
#include <algorithm>
#include <cassert>
#include <initializer_list>
#include <map>
#include <optional>
#include <utility>
#include <vector>

#include "platform/event_queue.h"
#include "platform/frame_centring.h"
#include "platform/gesture_filter.h"
#include "platform/picture.h"
#include "platform/toolkit_widgets.h"

namespace lullbrook {
namespace {

// The length is passed, so the view need not end in a NUL.
QString ToQString(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Qt's plain-text widgets break lines at LF; a CR left before it would show.
QString WithPlainLineBreaks(std::string_view text) {
  // Example: "a\r\nb" becomes "a\nb"; a lone CR is left as it is.
  return ToQString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

// QByteArray copies the span's bytes, so the span only has to live through this call.
QByteArray ToQByteArray(std::span<const uint8_t> bytes) {
  return QByteArray(reinterpret_cast<const char*>(bytes.data()),
                    static_cast<qsizetype>(bytes.size()));
}

// CustomizeWindowHint turns off the default title-bar buttons, so only the listed ones appear:
// never a maximise button, and a minimise button only when the style asks for it.
Qt::WindowFlags FlagsFor(WindowStyle style) {
  Qt::WindowFlags flags = Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                          Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint;
  if (style.minimise_box) flags |= Qt::WindowMinimizeButtonHint;
  return flags;
}

// Only a Wayland compositor is told: on X11 the window is centred on the
// screen, and a window manager would rather centre it on its owner.
// Both native windows exist.
void BelongWith(QWidget* window, QWidget* owner) {
  // Without an owner, or on any platform other than Wayland, nothing is set.
  if (owner == nullptr || QGuiApplication::platformName() != QLatin1String("wayland")) return;
  window->windowHandle()->setTransientParent(owner->windowHandle());
}

// What a control is, told when it is created.
enum class ControlKind {
  kDropDownList,
  kImageButton,
  kTrackBar,
  kStaticText,
  kPushButton,
  kSpinBox,
  kTextView,
  kImageView,
};

using ControlKinds = std::initializer_list<ControlKind>;
// Holds every enumerator; a new kind must be added here, or every operation that takes kAnyKind
// refuses it.
constexpr ControlKinds kAnyKind = {ControlKind::kDropDownList, ControlKind::kImageButton,
                                   ControlKind::kTrackBar,     ControlKind::kStaticText,
                                   ControlKind::kPushButton,   ControlKind::kSpinBox,
                                   ControlKind::kTextView,     ControlKind::kImageView};
// Both kinds are read and cast as QPushButton, and both are connected through
// QPushButton::clicked.
constexpr ControlKinds kButtons = {ControlKind::kImageButton, ControlKind::kPushButton};
// The kinds that show a text.
constexpr ControlKinds kTextKinds = {ControlKind::kDropDownList, ControlKind::kSpinBox,
                                     ControlKind::kImageButton,  ControlKind::kPushButton,
                                     ControlKind::kTextView,     ControlKind::kStaticText};
// The kinds that hold a number.
constexpr ControlKinds kNumberKinds = {ControlKind::kTrackBar, ControlKind::kSpinBox};

// PortableText reads English key names such as "Ctrl+W" or "Shift+F10", whatever the locale.
QKeySequence KeysOf(std::string_view keys) {
  return QKeySequence::fromString(ToQString(keys), QKeySequence::PortableText);
}

}  // namespace

// Owns every window. Controls point into those windows' widget trees, so every control entry must
// go before its window is destroyed.
class Toolkit::State {
 public:
  // `widget` is valid only while `window` is still in `windows`.
  struct Control {
    QWidget* widget;  // owned by its window
    WindowId window;
    ControlKind kind;
  };

  // The filter calls back into this State, which stays at one address because the Toolkit holds it
  // by unique_ptr.
  State()
      : filter([this](QObject* window) { OnCloseRequest(window); },
               [this](QObject* view) { OnLeftClick(view); }) {}

  void Raise(const ToolkitEvent& event) {
    // While a box's exec loop runs, WaitForEvent is not looping, so timer ticks go straight to the
    // handler rather than piling up in the queue; other events are still queued.
    if (box_up != nullptr && event.kind == EventKind::kTimer && timer_handler_while_box_up) {
      timer_handler_while_box_up(event);
      return;
    }
    queue.Push(event);
    StopWaiting();
  }

  void StopWaiting() {
    // Ends WaitForEvent's nested loop; when nothing is waiting, the event just stays queued for
    // the next call.
    if (waiting != nullptr) waiting->quit();
  }

  std::optional<ToolkitEvent> ControlEventOf(ControlId control) const {
    auto found = controls.find(control);
    // A control that is no longer registered (its window closed) gives no event.
    if (found == controls.end()) return std::nullopt;
    return ToolkitEvent{EventKind::kControl, found->second.window, control.value};
  }

  void RaiseControlEvent(ControlId control) {
    if (auto event = ControlEventOf(control)) Raise(*event);
  }

  void RaisePress(ControlId control) {
    if (auto event = ControlEventOf(control)) {
      // Presses go through PushPress rather than Push; unknown controls are dropped as in
      // ControlEventOf.
      queue.PushPress(*event);
      StopWaiting();
    }
  }

  void OnCloseRequest(QObject* window) {
    for (const auto& [number, widget] : windows) {
      // Searches every window, because the filter hands over only the Qt object.
      if (widget.get() == window) Raise({EventKind::kCloseRequest, number, -1});
    }
  }

  void OnLeftClick(QObject* view) {
    for (const auto& [number, control] : controls) {
      if (control.widget != view) continue;
      // Copied first: the handler may close the window that holds the view.
      auto handler = click_handlers.find(number);
      std::function<void()> run =
          handler != click_handlers.end() ? handler->second : std::function<void()>();
      // The event is queued before the handler runs. The loop returns at once afterwards, because
      // a handler that closes the window erases entries from `controls` and leaves the loop's
      // iterator invalid.
      Raise({EventKind::kControl, control.window, number.value});
      if (run) run();
      return;
    }
  }

  // The window controls go into: the one opened last that is still open.
  QWidget* CurrentWindow(WindowId* number) {
    // Walks newest first, skipping any number with no open window. Example: windows 1 and 2 were
    // opened and 2 was closed, so controls go into 1.
    for (auto it = open_order.rbegin(); it != open_order.rend(); ++it) {
      auto found = windows.find(*it);
      if (found != windows.end()) {
        *number = *it;
        return found->second.get();
      }
    }
    return nullptr;
  }

  // Widget is built with `args` and then the window as its Qt parent, as in QLabel(text, parent),
  // so the window's destruction deletes the control too.
  template <typename Widget, typename... Args>
  Widget* Place(ControlId control, ControlKind kind, Box box, Args&&... args) {
    WindowId window{-1};
    QWidget* parent = CurrentWindow(&window);
    // Null when no window is open or the number is taken; the first control under a number stays.
    if (parent == nullptr || controls.contains(control)) return nullptr;
    auto* widget = new Widget(std::forward<Args>(args)..., parent);
    widget->setGeometry(box.x, box.y, box.width, box.height);
    widget->show();
    // The recorded kind is what Named later checks and what the static_casts below rely on.
    controls[control] = Control{widget, window, kind};
    return widget;
  }

  // The control `control` names, when it is of one of `kinds`. A number that
  // names no control, or a control of another kind, is the caller's mistake:
  // a Debug build stops at it, a Release build does nothing with it.
  const Control* Named(ControlId control, ControlKinds kinds) const {
    auto found = controls.find(control);
    const bool fits = found != controls.end() &&
                      std::find(kinds.begin(), kinds.end(), found->second.kind) != kinds.end();
    // The check uses the kind recorded at creation, not the widget's dynamic type.
    assert(fits && "the number names no control of a kind this operation takes");
    return fits ? &found->second : nullptr;
  }

  // The widget of `control`, when it is of one of `kinds`, as Named says.
  template <typename Widget>
  Widget* Find(ControlId control, ControlKinds kinds) const {
    const Control* found = Named(control, kinds);
    // Sound only when every kind in `kinds` was created as Widget or a class derived from it.
    return found == nullptr ? nullptr : static_cast<Widget*>(found->widget);
  }

  const lullbrook::Picture* FindPicture(PictureId picture) const {
    auto found = pictures.find(picture);
    // The pointer stays valid until that entry leaves `pictures`.
    return found == pictures.end() ? nullptr : &found->second;
  }

  // Destroying a window also destroys its child controls, shortcuts and timers.
  std::map<WindowId, std::unique_ptr<Window>> windows;
  // Opening order, newest last; CurrentWindow walks it backwards.
  std::vector<WindowId> open_order;
  // The window that owns message boxes, when one was opened to.
  std::optional<WindowId> box_owner;
  std::map<ControlId, Control> controls;
  // Only image-view controls get an entry here, keyed like `controls`.
  std::map<ControlId, std::function<void()>> click_handlers;
  std::map<FontId, QFont> fonts;
  std::map<PictureId, lullbrook::Picture> pictures;
  EventQueue queue;
  // Set only while WaitForEvent's nested loop runs.
  QEventLoop* waiting = nullptr;
  // The box whose exec is running; ShowMessageBox saves and restores the outer one, so nested
  // boxes unwind in order.
  QMessageBox* box_up = nullptr;
  std::function<void(const ToolkitEvent&)> timer_handler_while_box_up;
  GestureFilter filter;
};

Toolkit::Toolkit() : state_(std::make_unique<State>()) {
  // Factories installed later are asked first, so this one speaks before Qt's.
  static const bool speaking = (QAccessible::installFactory(&SpeakTrackBarsInWords), true);
  (void)speaking;
}

// The control entries are cleared before the windows that own their widgets.
Toolkit::~Toolkit() { ReleaseEverything(); }

bool Toolkit::OpenWindow(WindowId window, Box inner, std::string_view title, WindowStyle style) {
  // A number that is already open is refused and the existing window is left untouched.
  if (state_->windows.contains(window)) return false;
  auto widget = std::make_unique<Window>(nullptr, FlagsFor(style));
  widget->setWindowTitle(ToQString(title));
  widget->setFixedSize(inner.width, inner.height);
  widget->move(inner.x, inner.y);
  widget->StayAtItsSize();
  // When the owner named is not open, WindowWidget gives null and no owner is set.
  if (style.belongs_with) BelongWith(widget.get(), WindowWidget(*style.belongs_with));
  state_->filter.WatchCloseRequests(widget.get());
  // Placed before it is shown, so that it never shows anywhere else first.
  CentreFrameOnScreen(widget.get());
  widget->show();
  state_->open_order.push_back(window);
  // The last window opened with this style owns the boxes. Closing it does not reset this:
  // ShowMessageBox then finds no widget and shows an unowned box.
  if (style.owns_message_boxes) state_->box_owner = window;
  state_->windows[window] = std::move(widget);
  return true;
}

bool Toolkit::IsWindowOpen(WindowId window) const { return state_->windows.contains(window); }

void Toolkit::AddCloseShortcut(WindowId window, std::string_view keys, WindowId closes,
                               ShortcutReach reach) {
  QWidget* widget = WindowWidget(window);
  if (widget == nullptr) return;
  auto* shortcut = new QShortcut(KeysOf(keys), widget);  // goes with its window
  // By default the shortcut fires only while `window` is active; kEveryWindow makes it fire in any
  // of the program's windows. `closes` may name another window.
  if (reach == ShortcutReach::kEveryWindow) shortcut->setContext(Qt::ApplicationShortcut);
  QObject::connect(shortcut, &QShortcut::activated, [this, closes] { RequestClose(closes); });
}

void Toolkit::RequestClose(WindowId window) {
  // Ends a running box with Ok first, so its exec returns.
  if (state_->box_up != nullptr) state_->box_up->done(QMessageBox::Ok);
  // The window's own close event, which the gesture filter turns into the
  // request and refuses.
  if (QWidget* widget = WindowWidget(window)) widget->close();
}

void Toolkit::CloseWindow(WindowId window) {
  auto found = state_->windows.find(window);
  if (found == state_->windows.end()) return;
  // Entries for the window's controls and their click handlers go before the window, so none is
  // left pointing at a deleted widget.
  for (auto it = state_->controls.begin(); it != state_->controls.end();) {
    if (it->second.window == window) {
      state_->click_handlers.erase(it->first);
      it = state_->controls.erase(it);
    } else {
      ++it;
    }
  }
  state_->windows.erase(found);  // destroys its controls and timers with it
  std::erase(state_->open_order, window);
  // Events already queued for the window are dropped, so the program is not handed events for a
  // window that is gone.
  state_->queue.DropWindow(window);
}

int32_t Toolkit::InnerWidth(WindowId window) const {
  QWidget* widget = WindowWidget(window);
  // 0 for a window that is not open; otherwise the fixed inner size set at opening.
  return widget == nullptr ? 0 : widget->width();
}

int32_t Toolkit::InnerHeight(WindowId window) const {
  QWidget* widget = WindowWidget(window);
  return widget == nullptr ? 0 : widget->height();
}

void Toolkit::SetBackgroundColour(WindowId window, Colour colour) {
  auto found = state_->windows.find(window);
  if (found == state_->windows.end()) return;
  found->second->SetBackground(QColor(colour.red, colour.green, colour.blue));
}

bool Toolkit::SetApplicationIcon(std::span<const uint8_t> icon_file,
                                 std::span<const uint8_t> double_size_icon_file) {
  QIcon icon;
  // Every image inside each ICO file is added to one icon as another size. Example: entries of 16
  // and 32 pixels, plus 32 and 64 in the double-size file, make four pixmaps.
  for (const auto file : {icon_file, double_size_icon_file}) {
    QByteArray bytes = ToQByteArray(file);
    QBuffer buffer(&bytes);
    QImageReader reader(&buffer, "ico");
    for (int i = 0; i < reader.imageCount(); ++i) {
      if (!reader.jumpToImage(i)) break;
      QImage image = reader.read();
      if (!image.isNull()) icon.addPixmap(QPixmap::fromImage(image));
    }
  }
  // False only when not one image could be read from either file.
  if (icon.isNull()) return false;
  QApplication::setWindowIcon(icon);
  return true;
}

void Toolkit::SetDesktopEntryName(std::string_view name) {
  QGuiApplication::setDesktopFileName(ToQString(name));
}

void Toolkit::CreateDropDownList(ControlId control, Box box) {
  auto* list = state_->Place<QComboBox>(control, ControlKind::kDropDownList, box);
  if (list == nullptr) return;
  list->setEditable(false);
  // At most 32 entries show before the popup scrolls.
  list->setMaxVisibleItems(32);
  QObject::connect(list, &QComboBox::currentIndexChanged,
                   [this, control] { state_->RaiseControlEvent(control); });
}

void Toolkit::AppendListEntry(ControlId control, std::string_view text) {
  auto* list = state_->Find<QComboBox>(control, {ControlKind::kDropDownList});
  if (list == nullptr) return;
  // Adding the first entry makes it current, which would otherwise emit currentIndexChanged and
  // raise an event.
  const QSignalBlocker quiet(list);
  list->addItem(ToQString(text));
}

void Toolkit::CreateImageButton(ControlId control, Box box, PictureId picture) {
  auto* button = state_->Place<ImageButton>(control, ControlKind::kImageButton, box);
  if (button == nullptr) return;
  QObject::connect(button, &QPushButton::clicked, [this, control] { state_->RaisePress(control); });
  // An unknown picture leaves the button without one.
  SetButtonPicture(control, picture);
}

void Toolkit::CreateTrackBar(ControlId control, Box box, int32_t minimum, int32_t maximum) {
  auto* slider = state_->Place<TrackBar>(control, ControlKind::kTrackBar, box, Qt::Horizontal);
  if (slider == nullptr) return;
  slider->setRange(minimum, maximum);
  auto raise = [this, control] { state_->RaiseControlEvent(control); };
  // A drag raises an event at each value step, and once more when it is released.
  QObject::connect(slider, &QSlider::valueChanged, raise);
  QObject::connect(slider, &QSlider::sliderReleased, raise);
}

void Toolkit::CreateStaticText(ControlId control, Box box, std::string_view text) {
  auto* label = state_->Place<QLabel>(control, ControlKind::kStaticText, box, ToQString(text));
  if (label == nullptr) return;
  label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
  // Text wraps at words inside the box and is not clipped to one line.
  label->setWordWrap(true);
}

void Toolkit::CreatePushButton(ControlId control, Box box, std::string_view text) {
  auto* button = state_->Place<PushButton>(control, ControlKind::kPushButton, box, ToQString(text));
  if (button == nullptr) return;
  QObject::connect(button, &QPushButton::clicked, [this, control] { state_->RaisePress(control); });
}

void Toolkit::CreateSpinBox(ControlId control, Box box, int32_t minimum, int32_t maximum) {
  auto* spin = state_->Place<QSpinBox>(control, ControlKind::kSpinBox, box);
  if (spin == nullptr) return;
  // Keeps setRange, which can move the value into range, from raising an event at creation.
  const QSignalBlocker quiet(spin);
  // ASCII digits in every locale: the alarm reads the field's text as a
  // decimal number, and Arabic or Persian digits would read as nothing.
  spin->setLocale(QLocale::c());
  spin->setRange(minimum, maximum);
  spin->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
  QObject::connect(spin, &QSpinBox::valueChanged,
                   [this, control] { state_->RaiseControlEvent(control); });
}

void Toolkit::CreateTextView(ControlId control, Box box) {
  auto* view = state_->Place<QPlainTextEdit>(control, ControlKind::kTextView, box);
  if (view == nullptr) return;
  view->setReadOnly(true);
  view->setLineWrapMode(QPlainTextEdit::WidgetWidth);
  // A long run without spaces still wraps, at any character.
  view->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
}

void Toolkit::InsertTextAtFirstLine(ControlId control, std::string_view text) {
  auto* view = state_->Find<QPlainTextEdit>(control, {ControlKind::kTextView});
  if (view == nullptr) return;
  const QSignalBlocker quiet(view);
  // On an empty document the text replaces it, with no trailing line break.
  if (view->document()->isEmpty()) {
    view->setPlainText(WithPlainLineBreaks(text));
    return;
  }
  QTextCursor start(view->document());
  start.movePosition(QTextCursor::Start);
  // Newest first. Example: a view holding "b", given "a", holds "a\nb".
  start.insertText(WithPlainLineBreaks(text) + QLatin1Char('\n'));
  // Also scrolls so the newest line is in view.
  view->moveCursor(QTextCursor::Start);
}

void Toolkit::CreateImageView(ControlId control, Box box, PictureId picture) {
  auto* view = state_->Place<QLabel>(control, ControlKind::kImageView, box);
  if (view == nullptr) return;
  view->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  if (const Picture* shown = state_->FindPicture(picture)) {
    view->setPixmap(shown->PixmapFor(view->devicePixelRatioF()));
    // The label takes the picture's own size, not the box's width and height; an unknown picture
    // leaves an empty label at the box's size.
    view->resize(shown->Size());
  }
  // Clicks are watched even when no handler is bound; they still raise a control event.
  state_->filter.WatchLeftClicks(view);
}

void Toolkit::BindLeftClick(ControlId control, std::function<void()> handler) {
  if (state_->Named(control, {ControlKind::kImageView}) == nullptr) return;
  // A second binding replaces the first.
  state_->click_handlers[control] = std::move(handler);
}

std::string Toolkit::ControlText(ControlId control) const {
  const State::Control* found = state_->Named(control, kTextKinds);
  // An unknown control, or a kind with no text, gives the empty string.
  if (found == nullptr) return "";
  QWidget* widget = found->widget;
  switch (found->kind) {
    case ControlKind::kDropDownList:
      return static_cast<QComboBox*>(widget)->currentText().toStdString();
    case ControlKind::kSpinBox:
      return static_cast<QSpinBox*>(widget)->text().toStdString();
    case ControlKind::kImageButton:
    case ControlKind::kPushButton:
      return static_cast<QPushButton*>(widget)->text().toStdString();
    case ControlKind::kTextView:
      return static_cast<QPlainTextEdit*>(widget)->toPlainText().toStdString();
    case ControlKind::kStaticText:
      return static_cast<QLabel*>(widget)->text().toStdString();
    // Named has already refused these kinds; the cases only keep the switch complete.
    case ControlKind::kTrackBar:
    case ControlKind::kImageView:
      break;
  }
  return "";
}

void Toolkit::SetControlText(ControlId control, std::string_view text) {
  const State::Control* found = state_->Named(control, kTextKinds);
  if (found == nullptr) return;
  QWidget* widget = found->widget;
  // Setting a text raises no control event.
  const QSignalBlocker quiet(widget);
  const QString value = ToQString(text);
  switch (found->kind) {
    case ControlKind::kDropDownList: {
      auto* list = static_cast<QComboBox*>(widget);
      const int index = list->findText(value, Qt::MatchExactly | Qt::MatchCaseSensitive);
      // Text that matches no entry exactly, case included, leaves the current entry as it is.
      if (index >= 0) list->setCurrentIndex(index);
      break;
    }
    case ControlKind::kSpinBox:
      // The text goes into the spin box's editing field as if typed, not through setValue.
      if (auto* field = widget->findChild<QLineEdit*>()) field->setText(value);
      break;
    case ControlKind::kImageButton:
    case ControlKind::kPushButton:
      static_cast<QPushButton*>(widget)->setText(value);
      break;
    case ControlKind::kTextView:
      static_cast<QPlainTextEdit*>(widget)->setPlainText(WithPlainLineBreaks(text));
      break;
    case ControlKind::kStaticText:
      static_cast<QLabel*>(widget)->setText(value);
      break;
    case ControlKind::kTrackBar:
    case ControlKind::kImageView:
      break;
  }
}

int32_t Toolkit::ControlState(ControlId control) const {
  const State::Control* found = state_->Named(control, kNumberKinds);
  // 0 for an unknown control or one that holds no number.
  if (found == nullptr) return 0;
  if (found->kind == ControlKind::kTrackBar) return static_cast<QSlider*>(found->widget)->value();
  return static_cast<QSpinBox*>(found->widget)->value();
}

void Toolkit::SetControlState(ControlId control, int32_t value) {
  const State::Control* found = state_->Named(control, kNumberKinds);
  if (found == nullptr) return;
  // No event is raised, and Qt clamps the value into the control's range.
  const QSignalBlocker quiet(found->widget);
  if (found->kind == ControlKind::kTrackBar) {
    static_cast<QSlider*>(found->widget)->setValue(value);
  } else {
    static_cast<QSpinBox*>(found->widget)->setValue(value);
  }
}

void Toolkit::EnableControl(ControlId control, bool enabled) {
  if (auto* widget = state_->Find<QWidget>(control, kAnyKind)) widget->setEnabled(enabled);
}

void Toolkit::SetButtonPicture(ControlId control, PictureId picture) {
  auto* button = state_->Find<ImageButton>(control, {ControlKind::kImageButton});
  const Picture* shown = state_->FindPicture(picture);
  if (button == nullptr || shown == nullptr) return;
  button->ShowPicture(*shown);
  // Painted at once instead of at the next update pass.
  button->repaint();
}

void Toolkit::SetButtonShortcut(ControlId control, std::string_view keys) {
  auto* button = state_->Find<QPushButton>(control, kButtons);
  if (button == nullptr) return;
  // Clicked at once, as by the mouse; the button's own shortcut would animate
  // the press and click a tenth of a second later.
  auto* shortcut = new QShortcut(KeysOf(keys), button);  // goes with the button
  // Each call adds one more shortcut; an earlier one is kept.
  QObject::connect(shortcut, &QShortcut::activated, button, &QPushButton::click);
}

void Toolkit::FocusControl(ControlId control) {
  if (auto* widget = state_->Find<QWidget>(control, kAnyKind))
    widget->setFocus(Qt::OtherFocusReason);
}

void Toolkit::SetControlAccessibleName(ControlId control, std::string_view name) {
  const State::Control* found = state_->Named(control, kAnyKind);
  if (found == nullptr) return;
  QWidget* widget = found->widget;
  widget->setAccessibleName(ToQString(name));
  // On this desktop Qt speaks a drop-down list by its chosen entry and leaves
  // the name to a label beside it, which the lists do not have; the
  // description is spoken after the entry.
  if (found->kind == ControlKind::kDropDownList) widget->setAccessibleDescription(ToQString(name));
}

void Toolkit::SetControlDescription(ControlId control, std::string_view description) {
  QWidget* widget = state_->Find<QWidget>(control, kAnyKind);
  if (widget == nullptr) return;
  widget->setToolTip(ToQString(description));
  // One text serves as both the hover tip and the description screen readers speak.
  widget->setAccessibleDescription(ToQString(description));
}

void Toolkit::SetContextMenu(ControlId control, std::function<std::vector<std::string>()> entries,
                             std::function<void(int32_t index)> chosen) {
  QWidget* widget = state_->Find<QWidget>(control, kAnyKind);
  if (widget == nullptr) return;
  // The entries are asked for each time the menu opens, so the menu shows them as they are then;
  // the menu deletes itself when closed.
  auto open = [widget, entries = std::move(entries), chosen = std::move(chosen)](QPoint at) {
    auto* menu = new QMenu(widget);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const std::vector<std::string> texts = entries();
    for (int32_t index = 0; index < static_cast<int32_t>(texts.size()); ++index) {
      QObject::connect(menu->addAction(ToQString(texts[index])), &QAction::triggered, widget,
                       [chosen, index] { chosen(index); });
    }
    menu->popup(widget->mapToGlobal(at));
  };
  widget->setContextMenuPolicy(Qt::CustomContextMenu);
  QObject::connect(widget, &QWidget::customContextMenuRequested, widget, open);
  // From the keyboard the menu opens at the control's centre, while its window is active.
  for (const char* keys : {"Menu", "Shift+F10"}) {
    auto* shortcut = new QShortcut(KeysOf(keys), widget);  // goes with the control
    shortcut->setContext(Qt::WindowShortcut);
    QObject::connect(shortcut, &QShortcut::activated, widget,
                     [open, widget] { open(widget->rect().center()); });
  }
}

void Toolkit::DescribeTrackBarPosition(ControlId control,
                                       std::function<std::string(int32_t position)> words) {
  if (auto* bar = state_->Find<TrackBar>(control, {ControlKind::kTrackBar})) {
    // An unknown number, or a control of another kind, is ignored.
    bar->Describe(std::move(words));
  }
}

bool Toolkit::LoadFont(FontId font, std::string_view face, int32_t points, bool bold) {
  // Refused for an empty face or a size of zero or fewer points; no font is stored then.
  if (face.empty() || points <= 0) return false;
  // The program names monospace faces of another desktop. Where the named face
  // is missing the program takes these stand-ins, in this order, itself rather
  // than whatever the font configuration answers; where none of them is
  // installed either, the style hint still asks for a monospace face.
  QFont::insertSubstitutions(
      ToQString(face), {QStringLiteral("Liberation Mono"), QStringLiteral("DejaVu Sans Mono")});
  QFont loaded(ToQString(face), points, bold ? QFont::Bold : QFont::Normal);
  loaded.setStyleHint(QFont::Monospace);
  // A second load under the same number replaces the first.
  state_->fonts[font] = loaded;
  return true;
}

bool Toolkit::IsFontLoaded(FontId font) const { return state_->fonts.contains(font); }

void Toolkit::SetControlFont(ControlId control, FontId font) {
  auto found = state_->fonts.find(font);
  auto* widget = state_->Find<QWidget>(control, kAnyKind);
  // Nothing happens unless both the font and the control exist.
  if (found != state_->fonts.end() && widget != nullptr) widget->setFont(found->second);
}

bool Toolkit::LoadPicture(PictureId picture, std::span<const uint8_t> icon_file) {
  QImage image;
  if (!image.loadFromData(ToQByteArray(icon_file), "ICO")) return false;
  // Replaces any earlier picture under the number, its double-size image included.
  state_->pictures.insert_or_assign(picture, Picture(QPixmap::fromImage(image)));
  return true;
}

bool Toolkit::AddDoubleSizePicture(PictureId picture, std::span<const uint8_t> image_file) {
  auto found = state_->pictures.find(picture);
  QImage image;
  // Needs a picture loaded under this number first; the image's format is worked out from its
  // bytes.
  if (found == state_->pictures.end() || !image.loadFromData(ToQByteArray(image_file)))
    return false;
  found->second.SetDoubleSize(QPixmap::fromImage(image));
  return true;
}

bool Toolkit::IsPictureLoaded(PictureId picture) const {
  return state_->pictures.contains(picture);
}

void Toolkit::AddTimer(WindowId window, TimerId timer, int32_t period_ms) {
  QWidget* owner = WindowWidget(window);
  if (owner == nullptr) return;
  // Each call adds another timer, and only closing the window stops it.
  auto* clock = new QTimer(owner);  // stops and goes with its window
  QObject::connect(clock, &QTimer::timeout, [this, window, timer] {
    // Raise decides whether the tick is queued or goes to the handler set for a running box.
    state_->Raise({EventKind::kTimer, window, timer.value});
  });
  // As with QTimer, a period of 0 fires on every pass of the event loop.
  clock->start(period_ms);
}

void Toolkit::ShowMessageBox(std::string_view title, std::string_view text) {
  QMessageBox box(QMessageBox::NoIcon, ToQString(title), WithPlainLineBreaks(text), QMessageBox::Ok,
                  state_->box_owner ? WindowWidget(*state_->box_owner) : nullptr);
  box.setTextFormat(Qt::PlainText);
  QMessageBox* const outer = std::exchange(state_->box_up, &box);
  // Blocks in the box's own event loop until it is dismissed, by the user or by RequestClose.
  box.exec();
  state_->box_up = outer;
}

void Toolkit::HandleTimersWhileBoxIsUp(std::function<void(const ToolkitEvent&)> handler) {
  // Kept until replaced; with an empty handler, ticks during a box are queued like any other
  // event.
  state_->timer_handler_while_box_up = std::move(handler);
}

ToolkitEvent Toolkit::WaitForEvent() {
  // What arrived during the last handler is delivered first, even when events
  // are already waiting: the windows repaint, timers tick and new presses are
  // merged between two handlers, so a burst of clicks never holds the window.
  QCoreApplication::processEvents();
  // The loop is rechecked because a quit can come without an event being queued, as from another
  // caller of StopWaiting.
  while (state_->queue.IsEmpty()) {
    QEventLoop loop;
    state_->waiting = &loop;
    loop.exec();
    state_->waiting = nullptr;
  }
  // The queue is not empty here, so the optional always holds a value.
  return *state_->queue.Take();
}

std::optional<ToolkitEvent> Toolkit::TakeEventIfAny() {
  QCoreApplication::processEvents();
  // Does not wait: gives nullopt when nothing is queued after Qt's pending events have been
  // handled.
  return state_->queue.Take();
}

void Toolkit::ReleaseEverything() {
  // Handlers and control entries go first, before the windows that own those widgets are
  // destroyed.
  state_->click_handlers.clear();
  state_->controls.clear();
  state_->windows.clear();
  state_->open_order.clear();
  state_->box_owner.reset();
  state_->pictures.clear();
  state_->fonts.clear();
  // Events already queued for the released windows are dropped with the rest.
  state_->queue.Clear();
}

QWidget* Toolkit::WindowWidget(WindowId window) const {
  auto found = state_->windows.find(window);
  // Null for a window that is not open.
  return found == state_->windows.end() ? nullptr : found->second.get();
}

QWidget* Toolkit::ControlWidget(ControlId control) const {
  auto found = state_->controls.find(control);
  // Null for an unknown control, whatever its kind.
  return found == state_->controls.end() ? nullptr : found->second.widget;
}

}  // namespace lullbrook
