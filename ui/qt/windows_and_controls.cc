// Windows and controls of the Qt back end: opening and closing windows,
// creating controls, their texts, values and pictures, fonts, and the
// release of everything.

#include <QAccessible>
#include <QApplication>
#include <QBuffer>
#include <QComboBox>
#include <QGuiApplication>
#include <QIcon>
#include <QImageReader>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QPixmap>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSignalBlocker>
#include <QSlider>
#include <QSpinBox>
#include <QTextCursor>
#include <QWindow>
#include <algorithm>
#include <array>

#include "ui/qt/frame_centring.h"
#include "ui/qt/title_bar.h"
#include "ui/qt/toolkit_state.h"
#include "ui/toolkit.h"

namespace lullbrook {
namespace {

// QByteArray copies the bytes, so the result does not depend on the span outliving it; an empty
// span gives an empty array.
QByteArray ToQByteArray(std::span<const uint8_t> bytes) {
  return QByteArray(reinterpret_cast<const char*>(bytes.data()),
                    static_cast<qsizetype>(bytes.size()));
}

// "PNG" or "ICO", by the file's first bytes. Named, the format's reader is
// the only one Qt loads; left unnamed, Qt would load every image plugin it has
// to ask each whether it reads the file, which held up the first frame.
const char* ImageFormatOf(std::span<const uint8_t> image_file) {
  constexpr std::array<uint8_t, 4> kPngStart = {0x89, 'P', 'N', 'G'};
  // A file shorter than the four bytes, or starting any other way, is named ICO, and only the ICO
  // reader is then tried on it.
  const bool png = image_file.size() >= kPngStart.size() &&
                   std::equal(kPngStart.begin(), kPngStart.end(), image_file.begin());
  return png ? "PNG" : "ICO";
}

// A window that belongs with another is a dialog: X11 window managers are
// told its owner only then (WM_TRANSIENT_FOR).
Qt::WindowFlags FlagsFor(WindowStyle style) {
  // With CustomizeWindowHint the desktop gets only the hints listed, so no maximise button is
  // asked for; a minimise button only when the style asks.
  Qt::WindowFlags flags = (style.belongs_with ? Qt::Dialog : Qt::Window) | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                          Qt::WindowCloseButtonHint;
  if (style.minimise_box) flags |= Qt::WindowMinimizeButtonHint;
  return flags;
}

// A Wayland compositor places the window over its owner; an X11 window
// manager groups the two and keeps the window above its owner, and a window
// manager that places it over its owner is overruled by the centring on the
// screen, which watches the window until its frame is centred.
// Both native windows exist.
void BelongWith(QWidget* window, QWidget* owner) {
  // The owner is null when belongs_with names no open window, including this window's own number,
  // which is not yet in the map; the window then gets no transient parent.
  if (owner != nullptr) window->windowHandle()->setTransientParent(owner->windowHandle());
}

}  // namespace

// Each Toolkit has a State of its own, but the function-local static installs the accessibility
// factory only once, when the first Toolkit is made.
Toolkit::Toolkit() : state_(std::make_unique<State>()) {
  // Factories installed later are asked first, so this one speaks before Qt's.
  static const bool speaking = (QAccessible::installFactory(&SpeakOwnWidgets), true);
  (void)speaking;
}

// Everything is released here, while the State that holds the maps and the queue still exists.
Toolkit::~Toolkit() { ReleaseEverything(); }

// A number already open fails and changes nothing. The window is put in the maps only at the end,
// so every step before sees the windows as they were.
bool Toolkit::OpenWindow(WindowId window, Box inner, std::string_view title, WindowStyle style) {
  if (state_->windows.contains(window)) return false;
  auto widget = std::make_unique<Window>(nullptr, FlagsFor(style));
  widget->setWindowTitle(ToQString(title));
  // Before SetRoomSize, which adds the contents margins the title bar keeps to the room: with
  // margins of 3 left, right and below and 30 above, a 200 by 100 room would give a fixed 206 by
  // 133 window.
  if (DrawsOwnTitleBars()) widget->DrawOwnTitleBar(style.minimise_box);
  widget->SetRoomSize(inner.width, inner.height);
  widget->move(inner.x, inner.y);
  // This makes the native window, whose handle BelongWith needs next; the owner's handle exists
  // from its own OpenWindow.
  widget->StayAtItsSize();
  if (style.belongs_with) BelongWith(widget.get(), state_->WindowWidget(*style.belongs_with));
  state_->filter.WatchCloseRequests(widget.get());
  // Placed before it is shown, so that it never shows anywhere else first.
  CentreFrameOnScreen(widget.get());
  // A hidden window is still registered below and can be shown later through ShowWindow.
  if (!style.hidden) widget->show();
  // CurrentWindow reads open_order from its end, so controls created from now on go into this
  // window until it closes or another one opens.
  state_->open_order.push_back(window);
  // The last window opened with owns_message_boxes becomes the owner, replacing any earlier one.
  if (style.owns_message_boxes) state_->box_owner = window;
  // Moving the unique_ptr does not move the widget, so the pointers handed to the filter and the
  // centring above stay the same.
  state_->windows[window] = std::move(widget);
  return true;
}

bool Toolkit::IsWindowOpen(WindowId window) const { return state_->windows.contains(window); }

bool Toolkit::IsWindowShown(WindowId window) const {
  const QWidget* widget = state_->WindowWidget(window);
  // A hidden window, by style.hidden or ShowWindow false, is open but not shown.
  return widget != nullptr && widget->isVisible();
}

void Toolkit::RequestClose(WindowId window) {
  // A message box that is up is ended with the Ok result, whichever window is asked to close.
  if (state_->box_up != nullptr) state_->box_up->done(QMessageBox::Ok);
  // Raised here rather than through the window's own close event, which a
  // hidden window may not get.
  if (state_->WindowWidget(window) != nullptr)
    state_->Raise({EventKind::kCloseRequest, window, -1});
}

void Toolkit::ShowWindow(WindowId window, bool shown) {
  QWidget* widget = state_->WindowWidget(window);
  if (widget == nullptr) return;
  if (!shown) {
    widget->hide();
    return;
  }
  // Clears only the minimised bit and asks for the window to be active; any other state bit is
  // kept.
  widget->setWindowState((widget->windowState() & ~Qt::WindowMinimized) | Qt::WindowActive);
  widget->show();
  // raise brings it above other windows and activateWindow asks for the keyboard focus, which the
  // desktop may decline.
  widget->raise();
  widget->activateWindow();
}

void Toolkit::AskForAttention(WindowId window) {
  // With no duration given, QApplication::alert keeps asking until the window is activated; an
  // unknown number does nothing.
  if (QWidget* widget = state_->WindowWidget(window)) QApplication::alert(widget);
}

void Toolkit::CloseWindow(WindowId window) {
  auto found = state_->windows.find(window);
  if (found == state_->windows.end()) return;
  // The window's controls and their click handlers are forgotten first, so neither map keeps a
  // widget that the window's destruction deletes; erase returns the next entry, so the loop
  // advances only past a kept one.
  for (auto it = state_->controls.begin(); it != state_->controls.end();) {
    if (it->second.window == window) {
      state_->click_handlers.erase(it->first);
      it = state_->controls.erase(it);
    } else {
      ++it;
    }
  }
  state_->windows.erase(found);  // destroys its controls and timers with it
  // CurrentWindow then falls back to the latest window still open.
  std::erase(state_->open_order, window);
  state_->queue.DropWindow(window);
}

int32_t Toolkit::InnerWidth(WindowId window) const {
  const Window* widget = state_->WindowWidget(window);
  // The room's size, not the window's; without a title bar of its own the room is the window
  // itself. An unknown number gives 0.
  return widget == nullptr ? 0 : widget->Room()->width();
}

int32_t Toolkit::InnerHeight(WindowId window) const {
  const Window* widget = state_->WindowWidget(window);
  return widget == nullptr ? 0 : widget->Room()->height();
}

void Toolkit::SetBackgroundColour(WindowId window, Colour colour) {
  auto found = state_->windows.find(window);
  if (found == state_->windows.end()) return;
  // QColor takes the three channels at full opacity; Window paints only the room with it.
  found->second->SetBackground(QColor(colour.red, colour.green, colour.blue));
}

bool Toolkit::SetApplicationIcon(std::span<const uint8_t> icon_file,
                                 std::span<const uint8_t> double_size_icon_file) {
  // Every image in both files becomes one size of the icon. A file that fails to read adds
  // nothing; only when neither file adds an image does this return false and leave the
  // application's icon as it was.
  QIcon icon;
  for (const auto file : {icon_file, double_size_icon_file}) {
    QByteArray bytes = ToQByteArray(file);
    // The buffer reads the local copy of the bytes, and the reader, made after it, is destroyed
    // before it at the end of each pass.
    QBuffer buffer(&bytes);
    QImageReader reader(&buffer, "ico");
    // A count of 0 or less runs no pass, and a jump that fails ends this file early.
    for (int i = 0; i < reader.imageCount(); ++i) {
      if (!reader.jumpToImage(i)) break;
      QImage image = reader.read();
      if (!image.isNull()) icon.addPixmap(QPixmap::fromImage(image));
    }
  }
  if (icon.isNull()) return false;
  QApplication::setWindowIcon(icon);
  return true;
}

void Toolkit::SetDesktopEntryName(std::string_view name) {
  // Qt hands this name to the desktop, which on Wayland receives it as the application id, so it
  // can match the windows to the program's desktop entry.
  QGuiApplication::setDesktopFileName(ToQString(name));
}

void Toolkit::CreateDropDownList(ControlId control, Box box) {
  // Place returns null when no window is open or the number is already in use, and then nothing is
  // made or connected; each Create below follows it.
  auto* list = state_->Place<DropDownList>(control, ControlKind::kDropDownList, box);
  if (list == nullptr) return;
  list->setEditable(false);
  // Up to 32 entries show at once in the dropped list before it scrolls.
  list->setMaxVisibleItems(32);
  // Raised for the user's choices; AppendListEntry and SetControlText block signals, so their
  // changes raise nothing.
  QObject::connect(list, &QComboBox::currentIndexChanged,
                   [this, control] { state_->RaiseControlEvent(control); });
}

void Toolkit::AppendListEntry(ControlId control, std::string_view text) {
  auto* list = state_->Find<QComboBox>(control, {ControlKind::kDropDownList});
  if (list == nullptr) return;
  // Adding to an empty list makes the first entry current, which would otherwise raise an event.
  const QSignalBlocker quiet(list);
  list->addItem(ToQString(text));
}

void Toolkit::CreateImageButton(ControlId control, Box box, PictureId picture) {
  auto* button = state_->Place<ImageButton>(control, ControlKind::kImageButton, box);
  if (button == nullptr) return;
  // Each click is pushed as a press through RaisePress; an unknown picture number leaves the
  // button without a picture.
  QObject::connect(button, &QPushButton::clicked, [this, control] { state_->RaisePress(control); });
  SetButtonPicture(control, picture);
}

void Toolkit::CreateTrackBar(ControlId control, Box box, int32_t minimum, int32_t maximum) {
  auto* slider = state_->Place<TrackBar>(control, ControlKind::kTrackBar, box, Qt::Horizontal);
  if (slider == nullptr) return;
  // The range is set before the connections, so a starting value moved into range raises nothing.
  slider->setRange(minimum, maximum);
  auto raise = [this, control] { state_->RaiseControlEvent(control); };
  // Dragging raises an event for each step of the value and one more when the handle is let go.
  QObject::connect(slider, &QSlider::valueChanged, raise);
  QObject::connect(slider, &QSlider::sliderReleased, raise);
}

void Toolkit::CreateStaticText(ControlId control, Box box, std::string_view text) {
  auto* label = state_->Place<QLabel>(control, ControlKind::kStaticText, box, ToQString(text));
  if (label == nullptr) return;
  // Wrapped at words and centred along the top, so a long text runs down the box rather than past
  // its sides.
  label->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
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
  // Held until the function returns, so setRange moving the value into range raises no event.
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
  // Lines break at the view's width, at a word boundary where there is one, and anywhere inside a
  // word too long for a line.
  view->setWordWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
}

void Toolkit::InsertTextAtFirstLine(ControlId control, std::string_view text) {
  auto* view = state_->Find<QPlainTextEdit>(control, {ControlKind::kTextView});
  if (view == nullptr) return;
  const QSignalBlocker quiet(view);
  // An empty view takes the text as it is; otherwise it goes before the first line with a line
  // break after it, so "old" then "new" shows "new" above "old", and the cursor moves back to the
  // start.
  if (view->document()->isEmpty()) {
    view->setPlainText(WithPlainLineBreaks(text));
    return;
  }
  QTextCursor start(view->document());
  start.movePosition(QTextCursor::Start);
  start.insertText(WithPlainLineBreaks(text) + QLatin1Char('\n'));
  view->moveCursor(QTextCursor::Start);
}

void Toolkit::CreateImageView(ControlId control, Box box, PictureId picture) {
  auto* view = state_->Place<PictureLink>(control, ControlKind::kImageView, box);
  if (view == nullptr) return;
  view->setAlignment(Qt::AlignLeft | Qt::AlignTop);
  // An unknown picture leaves the view empty at its box's size; a known one shows the pixmap for
  // the view's device pixel ratio and sizes the view to the picture, whatever the box said.
  if (const Picture* shown = state_->FindPicture(picture)) {
    view->setPixmap(shown->PixmapFor(view->devicePixelRatioF()));
    view->resize(shown->Size());
  }
  // Clicks, keys and a screen reader's action all end in State::Activate.
  view->OnActivated([this, control] { state_->Activate(control); });
}

void Toolkit::BindLeftClick(ControlId control, std::function<void()> handler) {
  // Only image views take a handler; a second binding replaces the first, and CloseWindow drops it
  // along with the control.
  if (state_->Named(control, {ControlKind::kImageView}) == nullptr) return;
  state_->click_handlers[control] = std::move(handler);
}

std::string Toolkit::ControlText(ControlId control) const {
  const State::Control* found = state_->Named(control, kTextKinds);
  // Named turns away the track bar and the image view, which kTextKinds leaves out, so their cases
  // below only complete the switch.
  if (found == nullptr) return "";
  QWidget* widget = found->widget;
  switch (found->kind) {
    case ControlKind::kDropDownList:
      return static_cast<QComboBox*>(widget)->currentText().toStdString();
    case ControlKind::kSpinBox:
      // The field's whole text, prefix and suffix included, in C-locale digits.
      return static_cast<QSpinBox*>(widget)->text().toStdString();
    case ControlKind::kImageButton:
    case ControlKind::kPushButton:
      return static_cast<QPushButton*>(widget)->text().toStdString();
    case ControlKind::kTextView:
      return static_cast<QPlainTextEdit*>(widget)->toPlainText().toStdString();
    case ControlKind::kStaticText:
      return static_cast<QLabel*>(widget)->text().toStdString();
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
  // Held for every kind, so setting a text never raises an event.
  const QSignalBlocker quiet(widget);
  const QString value = ToQString(text);
  switch (found->kind) {
    case ControlKind::kDropDownList: {
      auto* list = static_cast<QComboBox*>(widget);
      // Only an entry matching the whole text, case included, is chosen; no match leaves the list
      // as it was.
      const int index = list->findText(value, Qt::MatchExactly | Qt::MatchCaseSensitive);
      if (index >= 0) list->setCurrentIndex(index);
      break;
    }
    case ControlKind::kSpinBox:
      // The text is written straight into the spin box's line edit rather than set as a value.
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

int32_t Toolkit::ControlValue(ControlId control) const {
  const State::Control* found = state_->Named(control, kNumberKinds);
  if (found == nullptr) return 0;
  // Any kind other than the track bar that Named lets through is read as a spin box.
  if (found->kind == ControlKind::kTrackBar) return static_cast<QSlider*>(found->widget)->value();
  return static_cast<QSpinBox*>(found->widget)->value();
}

void Toolkit::SetControlValue(ControlId control, int32_t value) {
  const State::Control* found = state_->Named(control, kNumberKinds);
  if (found == nullptr) return;
  // The widget keeps the value within its range, and the blocked signals keep the change from
  // raising an event.
  const QSignalBlocker quiet(found->widget);
  if (found->kind == ControlKind::kTrackBar) {
    static_cast<QSlider*>(found->widget)->setValue(value);
  } else {
    static_cast<QSpinBox*>(found->widget)->setValue(value);
  }
}

void Toolkit::EnableControl(ControlId control, bool enabled) {
  // kAnyKind lets every kind through, so only an unknown number is turned away.
  if (auto* widget = state_->Find<QWidget>(control, kAnyKind)) widget->setEnabled(enabled);
}

void Toolkit::ShowControl(ControlId control, bool shown) {
  if (auto* widget = state_->Find<QWidget>(control, kAnyKind)) widget->setVisible(shown);
}

void Toolkit::SetButtonPicture(ControlId control, PictureId picture) {
  auto* button = state_->Find<ImageButton>(control, {ControlKind::kImageButton});
  const Picture* shown = state_->FindPicture(picture);
  // Nothing happens when either number is unknown; repaint draws the new picture at once, not at
  // the next pass of the event loop.
  if (button == nullptr || shown == nullptr) return;
  button->ShowPicture(*shown);
  button->repaint();
}
void Toolkit::SetButtonChecked(ControlId control, bool checked) {
  if (auto* button = state_->Find<ImageButton>(control, {ControlKind::kImageButton})) {
    // SpokenImageButton reports this as the button's checked state to a screen reader.
    button->SetHeardChecked(checked);
  }
}

bool Toolkit::LoadFont(FontId font, std::string_view face, int32_t points, bool bold) {
  // An empty face or a size of 0 points or fewer fails and keeps whatever font the number had.
  if (face.empty() || points <= 0) return false;
  // The program names monospace faces of another desktop. Where the named face
  // is missing the program takes these stand-ins, in this order, itself rather
  // than whatever the font configuration answers; where none of them is
  // installed either, the style hint still asks for a monospace face.
  QFont::insertSubstitutions(
      ToQString(face), {QStringLiteral("Liberation Mono"), QStringLiteral("DejaVu Sans Mono")});
  // The face is not checked against the installed fonts: success only means the request is stored.
  // Loading a number again replaces it, but widgets given the earlier font keep their copy.
  QFont loaded(ToQString(face), points, bold ? QFont::Bold : QFont::Normal);
  loaded.setStyleHint(QFont::Monospace);
  state_->fonts[font] = loaded;
  return true;
}

bool Toolkit::IsFontLoaded(FontId font) const { return state_->fonts.contains(font); }

void Toolkit::SetControlFont(ControlId control, FontId font) {
  auto found = state_->fonts.find(font);
  auto* widget = state_->Find<QWidget>(control, kAnyKind);
  // Both the font and the control must be known; otherwise the control keeps its font.
  if (found != state_->fonts.end() && widget != nullptr) widget->setFont(found->second);
}

bool Toolkit::LoadPicture(PictureId picture, std::span<const uint8_t> icon_file) {
  QImage image;
  // A failed read leaves any picture under the number as it was; a success replaces it with a
  // fresh Picture, so no earlier double size carries over.
  if (!image.loadFromData(ToQByteArray(icon_file), "ICO")) return false;
  state_->pictures.insert_or_assign(picture, Picture(QPixmap::fromImage(image)));
  return true;
}

bool Toolkit::AddDoubleSizePicture(PictureId picture, std::span<const uint8_t> image_file) {
  auto found = state_->pictures.find(picture);
  QImage image;
  // The number must name a loaded picture; the double size may be PNG or ICO, told apart by
  // ImageFormatOf.
  if (found == state_->pictures.end() ||
      !image.loadFromData(ToQByteArray(image_file), ImageFormatOf(image_file)))
    return false;
  found->second.SetDoubleSize(QPixmap::fromImage(image));
  return true;
}

bool Toolkit::IsPictureLoaded(PictureId picture) const {
  return state_->pictures.contains(picture);
}
void Toolkit::ReleaseEverything() {
  // The maps that point at widgets are cleared before the windows, whose destruction deletes those
  // widgets. With every map and the queue empty, the same numbers can be opened and loaded again.
  state_->click_handlers.clear();
  state_->controls.clear();
  state_->windows.clear();
  state_->open_order.clear();
  state_->box_owner.reset();
  state_->pictures.clear();
  state_->fonts.clear();
  state_->queue.Clear();
}

}  // namespace lullbrook
