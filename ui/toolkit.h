#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "ui/box.h"
#include "ui/handles.h"
#include "ui/toolkit_event.h"

namespace lullbrook {

struct WindowStyle {
  // Every window has a title bar with the window menu and a close box, and a
  // fixed size; only the minimise box is optional.
  bool minimise_box = false;
  // Message boxes are shown over this window while it is open.
  bool owns_message_boxes = false;
  // The open window this one belongs with, as a dialog belongs with its main
  // window. On Wayland, where a window cannot place itself, the compositor is
  // told (a transient parent) and places the window over that one; elsewhere
  // the window is centred on the screen like any other.
  std::optional<WindowId> belongs_with = std::nullopt;
  // Opened without being shown, until ShowWindow.
  bool hidden = false;
};

enum class ShortcutReach { kItsWindow, kEveryWindow };

// Whether the Menu key and Shift+F10 open a control's context menu, as well
// as a right click: a window has one such menu at most.
enum class MenuKeys { kMenuKeyToo, kMouseOnly };

// One entry of a context menu: its text, and whether it shows a check mark
// (the choice now in force).
struct MenuEntry {
  std::string text;
  bool checked = false;

  friend bool operator==(const MenuEntry&, const MenuEntry&) = default;
};

struct Colour {
  uint8_t red;
  uint8_t green;
  uint8_t blue;
};

// The rest of the program addresses windows, controls, pictures, fonts and
// timers by small numbers of distinct types (ui/handles.h); the toolkit's back
// end (ui/qt/ on Linux, ui/win32/ on Windows) keeps the objects behind the numbers to itself.
//
// Rules every operation keeps:
// - Changes made by the program (setting a text, a position, a selection)
//   raise no event; only the user's gestures do.
// - A close request never closes a window by itself: it is queued as an event
//   and the window stays until CloseWindow or ReleaseEverything.
// - Where the system hands the media keys to the active window (Windows),
//   Play/Pause, Play, Pause and Stop are queued as kMediaKey events of that
//   window; the Qt back end raises none, the desktop's bus carrying the keys.
// - An event identical to the last one waiting in the queue is merged into it,
//   but for a media key's, every press of which counts; a click on a button
//   replaces a click on the same button waiting anywhere in the queue, and
//   goes last.
// - Between two events taken, what the system has ready is delivered first,
//   so the windows repaint and timers tick however many events wait.
// - Each control knows its kind from its creation. An operation on a number
//   that names no control, or a control of a kind it does not take, is a
//   mistake of the caller: a Debug build stops at it with an assertion, a
//   Release build does nothing (getters answer "" or 0).
// - Controls are created in the window opened last that is still open; their
//   creation order is the order in which Tab moves the keyboard focus.
//
// The back end's application object (a QApplication for Qt) must exist for
// the Toolkit's whole life.
class Toolkit {
 public:
  Toolkit();
  ~Toolkit();  // ReleaseEverything
  Toolkit(const Toolkit&) = delete;
  Toolkit& operator=(const Toolkit&) = delete;

  // --- Windows -------------------------------------------------------------
  // Opens a top-level window whose inner area is inner.width x inner.height
  // device pixels (the frame is added outside), shows it at once (unless the
  // style says hidden), and centres
  // its outer frame on the screen (never at a negative position; inner.x and
  // inner.y are where it would go otherwise). The desktop is told its size is
  // fixed, and the window refuses to be maximised or made full screen. False
  // when the number is in use or no window could be made.
  [[nodiscard]] bool OpenWindow(WindowId window, Box inner, std::string_view title,
                                WindowStyle style);
  bool IsWindowOpen(WindowId window) const;
  // Whether the window is open and shown (minimised counts as shown).
  bool IsWindowShown(WindowId window) const;
  // Keys typed while `window` is active, or while any window is with
  // kEveryWindow, raise the close request of `closes`, as its close box does.
  // The keys are written as "Ctrl+W" or "Escape". Gone with `window`.
  void AddCloseShortcut(WindowId window, std::string_view keys, WindowId closes,
                        ShortcutReach reach = ShortcutReach::kItsWindow);
  // Keys typed while `window` is active run `pressed` at that moment, inside
  // the toolkit's event delivery, whichever of its controls has the focus.
  // The keys are written as "Ctrl+Up". Gone with `window`.
  void AddKeyHandler(WindowId window, std::string_view keys, std::function<void()> pressed);
  // Raises the window's close request, as its close box does, also while it
  // is hidden. A message box up at the time is dismissed first, as its OK
  // button would (a question as Escape would), so that the request is taken
  // at once.
  void RequestClose(WindowId window);
  // Hides the window, or shows it again: shown, it comes back if hidden or
  // minimised, in front of the other windows, and the desktop is asked to
  // give it the keyboard focus, as a second launch of a program does with its
  // running window. A hidden window keeps its controls, and its timers go on.
  void ShowWindow(WindowId window, bool shown);
  // Asks the desktop to draw the user's eye to the window (its urgency hint,
  // as the task bar shows it) until the user turns to it. Nothing while the
  // window is active and not minimised.
  void AskForAttention(WindowId window);
  // Destroys the window and its controls at once; handlers bound to its
  // controls are dropped, and so are its events still waiting in the queue.
  void CloseWindow(WindowId window);
  int32_t InnerWidth(WindowId window) const;
  int32_t InnerHeight(WindowId window) const;
  // Paints the parts of the window that no control covers.
  void SetBackgroundColour(WindowId window, Colour colour);
  // The icon every window shows, decoded from an icon file with one or more
  // sizes, and from a second file that holds them at twice the size for
  // screens of high pixel density. False when neither holds an icon.
  bool SetApplicationIcon(std::span<const uint8_t> icon_file,
                          std::span<const uint8_t> double_size_icon_file = {});
  // The name of the desktop entry (without ".desktop") that starts the
  // program, so docks and task switchers match its windows to the entry.
  void SetDesktopEntryName(std::string_view name);

  // --- Creating controls ---------------------------------------------------
  // Non-editable list; the closed box is exactly `height` high and the
  // dropped list shows every entry, as wide as its longest. A chosen entry
  // too long for the closed box ends in "…" there, and its tooltip gives it
  // in full, as a screen reader does. Raises an event on each user change of
  // the selection (mouse, or arrow keys on the closed box).
  void CreateDropDownList(ControlId control, Box box);
  void AppendListEntry(ControlId control, std::string_view text);
  // A push button whose face shows the picture centred; a click raises an
  // event, and so do Space, Return and Enter while it has the focus.
  void CreateImageButton(ControlId control, Box box, PictureId picture);
  // Horizontal track bar; raises an event on every user step and once more
  // when a drag ends.
  void CreateTrackBar(ControlId control, Box box, int32_t minimum, int32_t maximum);
  // Text centred horizontally, starting at the top of the box.
  void CreateStaticText(ControlId control, Box box, std::string_view text);
  // Text centred on the button; raises events as an image button does.
  void CreatePushButton(ControlId control, Box box, std::string_view text);
  // Editable field with right-aligned decimal digits and up/down arrows that
  // step by 1 within the range. Its changes raise events too. The field shows
  // and takes ASCII digits 0-9 whatever the locale.
  void CreateSpinBox(ControlId control, Box box, int32_t minimum, int32_t maximum);
  // Read-only, word-wrapping, plain-text view with scroll bars when needed.
  void CreateTextView(ControlId control, Box box);
  // If the view is empty the text becomes its whole content; otherwise the
  // text and one line break go before the first line. LF and CR LF both count
  // as one line break.
  void InsertTextAtFirstLine(ControlId control, std::string_view text);
  // Shows the picture at its top left corner and takes the picture's size.
  // It acts as a link: a left click, or Space, Return or Enter while it has
  // the keyboard focus (Tab reaches it), raises a control event and runs the
  // bound handler; a screen reader sees a link whose action does the same.
  void CreateImageView(ControlId control, Box box, PictureId picture);
  // The handler runs at the moment of the left click (or the key, or the
  // screen reader's action), inside the toolkit's event delivery. Binding
  // again replaces the handler (so binding the same one twice adds nothing).
  // Dropped when the control's window closes.
  void BindLeftClick(ControlId control, std::function<void()> handler);

  // --- Using controls ------------------------------------------------------
  // Drop-down list: the selected entry; static text, button: its caption;
  // spin box: the text its field shows; text view: its whole content.
  std::string ControlText(ControlId control) const;
  // Drop-down list: selects the entry with exactly this text (nothing when
  // none has it); other kinds: replaces the text shown. Raises no event.
  void SetControlText(ControlId control, std::string_view text);
  // Track bar: its position; spin box: its value.
  int32_t ControlValue(ControlId control) const;
  // Raises no event. A spin box's field shows the value in decimal digits.
  void SetControlValue(ControlId control, int32_t value);
  // Disabling a spin box disables its field and its arrows.
  void EnableControl(ControlId control, bool enabled);
  // A hidden control is neither drawn nor met by a screen reader; every
  // control is shown from its creation.
  void ShowControl(ControlId control, bool shown);
  // Replaces an image button's picture; the button is redrawn at once.
  void SetButtonPicture(ControlId control, PictureId picture);
  // Whether an image button stands for something switched on (PLAY while its
  // row plays): screen readers hear it as a checked button, and hear it
  // change; the face shows only the picture. Off until set; a click leaves it.
  void SetButtonChecked(ControlId control, bool checked);
  void FocusControl(ControlId control);
  // Keys typed while the button's window is active click the button, as the
  // mouse does. The keys are written as "F1".
  void SetButtonShortcut(ControlId control, std::string_view keys);
  // The name a screen reader speaks for the control. A static text or a push
  // button left without one is spoken by the text it shows; a drop-down list
  // is spoken by its chosen entry, then by this name.
  void SetControlAccessibleName(ControlId control, std::string_view name);
  // The control's tooltip and the description a screen reader speaks after
  // its name; an empty text removes both.
  void SetControlDescription(ControlId control, std::string_view description);
  // A menu opens at the control on a right click on it, and unless `keys`
  // says otherwise on the Menu key or Shift+F10 while its window is active.
  // `entries` gives the menu's entries each time it opens; `chosen` runs with
  // the index of the entry the user picks, at that moment, inside the
  // toolkit's event delivery.
  void SetContextMenu(ControlId control, std::function<std::vector<MenuEntry>()> entries,
                      std::function<void(int32_t index)> chosen,
                      MenuKeys keys = MenuKeys::kMenuKeyToo);
  // Turns of the mouse wheel over the control run `turned` with the notches
  // turned, positive away from the user, inside the toolkit's event
  // delivery; a touchpad's small scrolls add up to whole notches. The control
  // takes the turns: they go no further. Bound once per control.
  void BindWheel(ControlId control, std::function<void(int32_t notches)> turned);
  // A track bar's tooltip and the value a screen reader speaks for it say its
  // position in `words`, and follow every change of it, the program's own
  // included.
  void DescribeTrackBarPosition(ControlId control,
                                std::function<std::string(int32_t position)> words);

  // --- Fonts and pictures --------------------------------------------------
  // A font by face name with a monospace style hint, so a machine without the
  // face falls back to a monospace one. Points become pixels through the
  // screen's vertical dots per inch.
  bool LoadFont(FontId font, std::string_view face, int32_t points, bool bold);
  bool IsFontLoaded(FontId font) const;
  void SetControlFont(ControlId control, FontId font);
  // Decodes an icon file held in memory (its first image, with transparency).
  // False, and nothing stored, when the bytes are not an icon.
  bool LoadPicture(PictureId picture, std::span<const uint8_t> icon_file);
  // Gives a loaded picture its drawing at twice the size (an icon or PNG file
  // held in memory), which controls show instead on screens whose
  // device-pixel ratio is above 1. False when the picture is not loaded or
  // the bytes are no image.
  bool AddDoubleSizePicture(PictureId picture, std::span<const uint8_t> image_file);
  bool IsPictureLoaded(PictureId picture) const;

  // --- Timer, message box, event queue -------------------------------------
  // A timer event (window, timer) after each period until the window closes.
  void AddTimer(WindowId window, TimerId timer, int32_t period_ms);
  // Modal, one OK button, no icon, owned by the window opened with
  // `owns_message_boxes` when it is open; returns
  // when the user dismisses it. CR LF in the text is one line break.
  void ShowMessageBox(std::string_view title, std::string_view text);
  // Modal, like the message box, with one button for each of `buttons` in
  // that order, the first the default; returns when the user presses one,
  // with its index. Escape and the box's close box answer `escape`, as a
  // RequestClose while it is up does. Timer events go on as for the message
  // box.
  int32_t AskQuestion(std::string_view title, std::string_view text,
                      std::span<const std::string_view> buttons, int32_t escape);
  // While a message box or a question waits for the user, timer events do not wait with the
  // other events in the queue: each goes to `handler` at once, so that a clock
  // keeps going behind the box. Input to the windows waits for the box.
  void HandleTimersWhileBoxIsUp(std::function<void(const ToolkitEvent&)> handler);
  // Delivers what the system has ready, leaving the user's input waiting,
  // until the window opened last has painted its first frame (1 s at most):
  // the program can then do its slow set-up behind a window already on the
  // screen, and a click made meanwhile is handled afterwards, not lost.
  // Called once, right after the window is opened and filled.
  void ShowFirstFrame(WindowId window);
  // Delivers what the system has ready, then blocks, without polling, until an
  // event is queued, and takes it.
  ToolkitEvent WaitForEvent();
  // Delivers what the system has ready without waiting, then takes the next
  // queued event if there is one.
  std::optional<ToolkitEvent> TakeEventIfAny();

  // Destroys every window with its controls, every picture and every font.
  void ReleaseEverything();

 private:
  // What the back end keeps behind the numbers. Only the back end's own
  // test-only header reaches it (ui/qt/widget_access.h, ui/win32/window_access.h).
  class State;
  friend class ToolkitInternals;
  std::unique_ptr<State> state_;
};

}  // namespace lullbrook
