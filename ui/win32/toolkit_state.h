#pragma once

// The Win32 back end's own state behind Toolkit, shared by the files that
// implement its operations: windows and controls, the event pump, and menus,
// shortcuts and what screen readers are told. Nothing outside ui/win32/
// includes it.

#include <windows.h>

#include <algorithm>
#include <cassert>
#include <functional>
#include <map>
#include <optional>
#include <vector>

#include "ui/control_events.h"
#include "ui/control_kind.h"
#include "ui/event_queue.h"
#include "ui/toolkit.h"
#include "ui/win32/key_chord.h"
#include "ui/win32/picture.h"

namespace lullbrook {

// The window class of the top-level windows and of the picture views.
inline constexpr wchar_t kWindowClass[] = L"LullbrookWindow";
inline constexpr wchar_t kLinkClass[] = L"LullbrookLink";

// A key that does something while a window is active.
struct Shortcut {
  WindowId window;
  KeyChord keys;
  bool every_window;
  std::function<void()> run;
};

// A control's context menu.
struct ContextMenu {
  std::function<std::vector<MenuEntry>()> entries;
  std::function<void(int32_t)> chosen;
};

// The wheel's turns over a control, added up to whole notches.
struct WheelTurns {
  std::function<void(int32_t)> turned;
  int32_t turned_so_far = 0;
};

class Toolkit::State {
 public:
  struct Window {
    HWND handle;
    // The inner area's size, fixed from its opening.
    int32_t width;
    int32_t height;
    HWND tooltips = nullptr;
    HBRUSH background = nullptr;
    std::map<UINT_PTR, TimerId> timers;
    bool painted = false;
    HWND focus_when_left = nullptr;
  };

  struct Control {
    HWND handle;  // a child of its window; a spin box's field
    WindowId window;
    ControlKind kind;
    HWND arrows = nullptr;  // a spin box's up/down arrows
    HWND label = nullptr;   // the hidden label that names it to screen readers
  };

  State();
  ~State();

  // --- Events --------------------------------------------------------------
  void Raise(const ToolkitEvent& event) {
    if (boxes_up > 0 && event.kind == EventKind::kTimer && timer_handler_while_box_up) {
      timer_handler_while_box_up(event);
      return;
    }
    queue.Push(event);
  }

  std::optional<ToolkitEvent> ControlEventOf(ControlId control) const {
    return ControlEventIn(controls, control);
  }

  void RaiseControlEvent(ControlId control) {
    if (auto event = ControlEventOf(control)) Raise(*event);
  }

  void RaisePress(ControlId control) {
    if (auto event = ControlEventOf(control)) queue.PushPress(*event);
  }

  // A picture view's click, or its keys: its event, then its handler.
  void Activate(ControlId control) {
    ActivateControl(controls, click_handlers, control,
                    [this](const ToolkitEvent& event) { Raise(event); });
  }

  // Dismisses the message box or question up, as its Escape would.
  void DismissBox();

  // --- The pump ------------------------------------------------------------
  // One message from the system: the key table and the wheel take theirs,
  // the keyboard's moves between controls theirs, the rest goes to its window.
  void Deliver(const MSG& message);
  void DeliverReady();
  // Whether the key table, or the keys that act on the focused control
  // itself, take a key-down message.
  bool TakeKeys(const MSG& message);
  // Whether a control bound to the wheel takes a wheel message: the one the
  // message is for, or else the one under the mouse.
  bool TakeWheel(const MSG& message);
  static LRESULT CALLBACK WindowProcedure(HWND handle, UINT message, WPARAM wparam, LPARAM lparam);
  // A picture view's messages go to the state of the window that holds it.
  static LRESULT CALLBACK LinkProcedure(HWND handle, UINT message, WPARAM wparam, LPARAM lparam);
  static void RegisterClasses();
  LRESULT WindowMessage(HWND handle, UINT message, WPARAM wparam, LPARAM lparam);
  LRESULT LinkMessage(HWND handle, UINT message, WPARAM wparam, LPARAM lparam);

  // --- Finding -------------------------------------------------------------
  Window* WindowNamed(WindowId window) {
    auto found = windows.find(window);
    return found == windows.end() ? nullptr : &found->second;
  }
  const Window* WindowNamed(WindowId window) const {
    auto found = windows.find(window);
    return found == windows.end() ? nullptr : &found->second;
  }
  HWND WindowHandle(WindowId window) const {
    const Window* found = WindowNamed(window);
    return found == nullptr ? nullptr : found->handle;
  }
  std::optional<WindowId> WindowOf(HWND handle) const {
    for (const auto& [number, window] : windows) {
      if (window.handle == handle) return number;
    }
    return std::nullopt;
  }
  // The control whose field, arrows or own window `handle` is.
  std::optional<ControlId> ControlOf(HWND handle) const {
    if (handle == nullptr) return std::nullopt;
    for (const auto& [number, control] : controls) {
      if (control.handle == handle || control.arrows == handle) return number;
    }
    return std::nullopt;
  }

  // The control `control` names, when it is of one of `kinds`. A number that
  // names no control, or a control of another kind, is the caller's mistake:
  // a Debug build stops at it, a Release build does nothing with it.
  const Control* Named(ControlId control, ControlKinds kinds) const {
    auto found = controls.find(control);
    const bool fits = found != controls.end() &&
                      std::find(kinds.begin(), kinds.end(), found->second.kind) != kinds.end();
    assert(fits && "the number names no control of a kind this operation takes");
    return fits ? &found->second : nullptr;
  }

  HWND Handle(ControlId control, ControlKinds kinds) const {
    const Control* found = Named(control, kinds);
    return found == nullptr ? nullptr : found->handle;
  }

  const Picture* FindPicture(PictureId picture) const {
    auto found = pictures.find(picture);
    return found == pictures.end() ? nullptr : &found->second;
  }

  // The window controls go into: the one opened last that is still open.
  std::optional<WindowId> CurrentWindow() const {
    for (auto it = open_order.rbegin(); it != open_order.rend(); ++it) {
      if (windows.contains(*it)) return *it;
    }
    return std::nullopt;
  }

  // Makes a child control of the current window; null when there is none or
  // the number is in use.
  HWND Place(ControlId control, ControlKind kind, Box box, const wchar_t* window_class, DWORD style,
             const wchar_t* text = L"");

  // The tooltip of a control: `text`, or none when it is empty.
  void SetTooltip(ControlId control, const std::wstring& text);
  // A drop-down list's tooltip: the chosen entry when the closed box cuts it
  // short, its description otherwise.
  void ShowChosenEntryInFull(ControlId control);
  // A track bar's position in words, in its tooltip and its description.
  void DescribePosition(ControlId control);
  void OpenContextMenu(ControlId control, POINT at);
  void ForgetWindow(WindowId window);

  std::map<WindowId, Window> windows;
  std::vector<WindowId> open_order;
  std::optional<WindowId> box_owner;
  std::map<ControlId, Control> controls;
  std::map<ControlId, std::function<void()>> click_handlers;
  std::map<ControlId, ContextMenu> menus;
  std::map<ControlId, WheelTurns> wheels;
  std::map<ControlId, std::function<std::string(int32_t)>> position_words;
  std::map<ControlId, std::wstring> descriptions;
  std::vector<Shortcut> shortcuts;
  std::map<FontId, HFONT> fonts;
  // Fonts replaced by a second LoadFont, still used by controls until released.
  std::vector<HFONT> replaced_fonts;
  std::map<PictureId, Picture> pictures;
  std::vector<Picture> replaced_pictures;
  HICON big_icon = nullptr;
  HICON small_icon = nullptr;
  // Whether this thread joined COM here, through which screen readers are
  // handed the controls' accessible objects.
  bool joined_com = false;
  // The system's font for dialogs, which controls take until told otherwise.
  HFONT message_font = nullptr;
  EventQueue queue;
  int boxes_up = 0;
  // Above 0 while the program itself changes a control, whose notifications
  // are then no user's gesture.
  int changing = 0;
  int next_child_id = 100;
  std::function<void(const ToolkitEvent&)> timer_handler_while_box_up;
};

// The screen's dots per inch, the same for every window of the program.
uint32_t ScreenDpi();

// The size of a window's frame around an inner area of width x height, on a
// screen of `dpi` dots per inch.
inline SIZE FrameSize(int32_t width, int32_t height, DWORD style, DWORD extended_style, UINT dpi) {
  RECT frame{0, 0, width, height};
  AdjustWindowRectExForDpi(&frame, style, FALSE, extended_style, dpi);
  return {frame.right - frame.left, frame.bottom - frame.top};
}

}  // namespace lullbrook
