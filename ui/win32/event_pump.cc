// The event pump: the windows' messages, timers, the message box and the
// question, and taking events from the queue while the system's messages are
// delivered.

#include <windows.h>
#include <windowsx.h>
// After windows.h, whose types it takes.
#include <commctrl.h>

#include <cassert>
#include <optional>
#include <string>
#include <vector>

#include "ui/toolkit.h"
#include "ui/win32/list_entries.h"
#include "ui/win32/toolkit_state.h"
#include "ui/win32/wide_text.h"

namespace lullbrook {
namespace {

// How long a window's first frame is waited for at most: a window that is not
// shown (minimised, hidden) paints nothing.
constexpr ULONGLONG kFirstFrameBoundMs = 1000;

// The question's buttons are numbered from here, clear of IDOK and IDCANCEL.
constexpr int kFirstAnswer = 100;

bool IsKey(UINT message) { return message == WM_KEYDOWN || message == WM_SYSKEYDOWN; }

// The message box or question up on this thread: the dialog window that is
// still enabled (a second box would disable nothing of the first).
BOOL CALLBACK FindBox(HWND handle, LPARAM found) {
  wchar_t name[16] = {};
  GetClassNameW(handle, name, 16);
  if (std::wstring(name) == L"#32770" && IsWindowEnabled(handle)) {
    *reinterpret_cast<HWND*>(found) = handle;
    return FALSE;
  }
  return TRUE;
}

using TaskDialogCall = HRESULT(WINAPI*)(const TASKDIALOGCONFIG*, int*, int*, BOOL*);

// The task dialog comes only with the common controls of version 6, which
// the program's manifest asks for; a program without it still starts.
TaskDialogCall TaskDialogOfVersion6() {
  HMODULE controls = GetModuleHandleW(L"comctl32.dll");
  return controls == nullptr ? nullptr
                             : reinterpret_cast<TaskDialogCall>(reinterpret_cast<void*>(
                                   GetProcAddress(controls, "TaskDialogIndirect")));
}

// The media key an app command stands for, if it is one the program answers.
std::optional<MediaKey> MediaKeyOf(LPARAM lparam) {
  switch (GET_APPCOMMAND_LPARAM(lparam)) {
    case APPCOMMAND_MEDIA_PLAY_PAUSE:
      return MediaKey::kPlayPause;
    case APPCOMMAND_MEDIA_PLAY:
      return MediaKey::kPlay;
    case APPCOMMAND_MEDIA_PAUSE:
      return MediaKey::kPause;
    case APPCOMMAND_MEDIA_STOP:
      return MediaKey::kStop;
    default:
      return std::nullopt;
  }
}

}  // namespace

void Toolkit::State::DismissBox() {
  HWND box = nullptr;
  EnumThreadWindows(GetCurrentThreadId(), FindBox, reinterpret_cast<LPARAM>(&box));
  // As its close box: a question answers its Escape button, a message box
  // its only button.
  if (box != nullptr) PostMessageW(box, WM_CLOSE, 0, 0);
}

LRESULT Toolkit::State::WindowMessage(HWND handle, UINT message, WPARAM wparam, LPARAM lparam) {
  const std::optional<WindowId> window = WindowOf(handle);
  if (!window) return DefWindowProcW(handle, message, wparam, lparam);
  Window& shown = windows[*window];
  switch (message) {
    case WM_CLOSE:  // the close box, the window menu's Close, Alt+F4
      Raise({EventKind::kCloseRequest, *window, -1});
      return 0;
    case WM_APPCOMMAND:  // sent up from the control with the focus
      if (const std::optional<MediaKey> key = MediaKeyOf(lparam)) {
        Raise({EventKind::kMediaKey, *window, static_cast<int32_t>(*key)});
        return TRUE;
      }
      break;
    case WM_TIMER: {
      auto timer = shown.timers.find(wparam);
      if (timer != shown.timers.end()) Raise({EventKind::kTimer, *window, timer->second.value});
      return 0;
    }
    case WM_COMMAND: {
      const std::optional<ControlId> control = ControlOf(reinterpret_cast<HWND>(lparam));
      if (!control || changing > 0) break;
      const ControlKind kind = controls.at(*control).kind;
      const WORD code = HIWORD(wparam);
      if (code == BN_CLICKED &&
          (kind == ControlKind::kImageButton || kind == ControlKind::kPushButton)) {
        RaisePress(*control);
      } else if (code == CBN_SELCHANGE && kind == ControlKind::kDropDownList) {
        ShowChosenEntryInFull(*control);
        RaiseControlEvent(*control);
      } else if (code == EN_CHANGE && kind == ControlKind::kSpinBox) {
        RaiseControlEvent(*control);
      }
      return 0;
    }
    case WM_MEASUREITEM:  // sent while the list is made, before it has a number
      if (reinterpret_cast<const MEASUREITEMSTRUCT*>(lparam)->CtlType != ODT_COMBOBOX) break;
      MeasureListEntry(*reinterpret_cast<MEASUREITEMSTRUCT*>(lparam), message_font);
      return TRUE;
    case WM_DRAWITEM:
      if (reinterpret_cast<const DRAWITEMSTRUCT*>(lparam)->CtlType != ODT_COMBOBOX) break;
      DrawListEntry(*reinterpret_cast<const DRAWITEMSTRUCT*>(lparam));
      return TRUE;
    case WM_HSCROLL: {  // a track bar's step, drag, or the drag's end
      const std::optional<ControlId> control = ControlOf(reinterpret_cast<HWND>(lparam));
      if (control && controls.at(*control).kind == ControlKind::kTrackBar) {
        DescribePosition(*control);
        if (changing == 0) RaiseControlEvent(*control);
      }
      return 0;
    }
    case WM_CTLCOLORSTATIC: {
      const std::optional<ControlId> control = ControlOf(reinterpret_cast<HWND>(lparam));
      // A text view is read-only, not greyed: it keeps the colours of text.
      if (control && controls.at(*control).kind == ControlKind::kTextView) {
        SetTextColor(reinterpret_cast<HDC>(wparam), GetSysColor(COLOR_WINDOWTEXT));
        SetBkColor(reinterpret_cast<HDC>(wparam), GetSysColor(COLOR_WINDOW));
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_WINDOW));
      }
      // Texts and track bars stand on the window's own background.
      const bool on_background = control && shown.background != nullptr &&
                                 (controls.at(*control).kind == ControlKind::kStaticText ||
                                  controls.at(*control).kind == ControlKind::kTrackBar);
      if (!on_background) break;
      SetBkMode(reinterpret_cast<HDC>(wparam), TRANSPARENT);
      return reinterpret_cast<LRESULT>(shown.background);
    }
    case WM_ERASEBKGND: {
      if (shown.background == nullptr) break;
      RECT inner{};
      GetClientRect(handle, &inner);
      FillRect(reinterpret_cast<HDC>(wparam), &inner, shown.background);
      return 1;
    }
    case WM_PAINT: {
      PAINTSTRUCT paint{};
      BeginPaint(handle, &paint);
      EndPaint(handle, &paint);
      shown.painted = true;
      return 0;
    }
    case WM_CONTEXTMENU: {
      // The mouse's right click; the keys open the menu through the key table.
      const std::optional<ControlId> control = ControlOf(reinterpret_cast<HWND>(wparam));
      if (lparam != -1 && control && menus.contains(*control)) {
        OpenContextMenu(*control, {GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)});
        return 0;
      }
      break;
    }
    case WM_DPICHANGED: {
      // Moved to a screen of another pixel density, where the title bar and
      // the borders take another size: the inner area keeps its own.
      const auto* suggested = reinterpret_cast<const RECT*>(lparam);
      const SIZE frame = FrameSize(
          shown.width, shown.height, static_cast<DWORD>(GetWindowLongPtrW(handle, GWL_STYLE)),
          static_cast<DWORD>(GetWindowLongPtrW(handle, GWL_EXSTYLE)), HIWORD(wparam));
      SetWindowPos(handle, nullptr, suggested->left, suggested->top, frame.cx, frame.cy,
                   SWP_NOZORDER | SWP_NOACTIVATE);
      return 0;
    }
    case WM_ACTIVATE:
      // The focus comes back to the control that had it when the window was left.
      if (LOWORD(wparam) == WA_INACTIVE) {
        shown.focus_when_left = GetFocus();
      } else if (shown.focus_when_left != nullptr && IsChild(handle, shown.focus_when_left)) {
        SetFocus(shown.focus_when_left);
        return 0;
      }
      break;
    default:
      break;
  }
  return DefWindowProcW(handle, message, wparam, lparam);
}

LRESULT Toolkit::State::LinkMessage(HWND handle, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_PAINT: {
      PAINTSTRUCT paint{};
      HDC context = BeginPaint(handle, &paint);
      // The window's background under the picture's clear parts.
      const std::optional<ControlId> control = ControlOf(handle);
      const Window* window = control ? WindowNamed(controls.at(*control).window) : nullptr;
      const bool own_background = window != nullptr && window->background != nullptr;
      FillRect(context, &paint.rcPaint,
               own_background ? window->background : GetSysColorBrush(COLOR_BTNFACE));
      const auto picture = reinterpret_cast<HICON>(GetWindowLongPtrW(handle, GWLP_USERDATA));
      if (picture != nullptr) DrawIconEx(context, 0, 0, picture, 0, 0, 0, nullptr, DI_NORMAL);
      if (GetFocus() == handle) {
        RECT inner{};
        GetClientRect(handle, &inner);
        DrawFocusRect(context, &inner);
      }
      EndPaint(handle, &paint);
      return 0;
    }
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      InvalidateRect(handle, nullptr, TRUE);
      return 0;
    case WM_LBUTTONDOWN:
      SetFocus(handle);
      SetCapture(handle);
      return 0;
    case WM_LBUTTONUP: {
      // A click is a press and a release both on the picture.
      if (GetCapture() != handle) return 0;
      ReleaseCapture();
      RECT inner{};
      GetClientRect(handle, &inner);
      const POINT at{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
      const std::optional<ControlId> control = ControlOf(handle);
      if (control && PtInRect(&inner, at)) Activate(*control);
      return 0;
    }
    case WM_KEYDOWN:  // Return and Enter come through the key table
      if (wparam == VK_SPACE) {
        if (auto control = ControlOf(handle)) Activate(*control);
        return 0;
      }
      break;
    default:
      break;
  }
  return DefWindowProcW(handle, message, wparam, lparam);
}

void Toolkit::State::Deliver(const MSG& message) {
  if (IsKey(message.message) && TakeKeys(message)) return;
  if ((message.message == WM_MOUSEWHEEL || message.message == WM_MOUSEHWHEEL) && TakeWheel(message))
    return;
  HWND root = message.hwnd == nullptr ? nullptr : GetAncestor(message.hwnd, GA_ROOT);
  if (root != nullptr && WindowOf(root) && IsDialogMessageW(root, const_cast<MSG*>(&message)))
    return;
  TranslateMessage(&message);
  DispatchMessageW(&message);
}

void Toolkit::State::DeliverReady() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) Deliver(message);
}

void Toolkit::AddTimer(WindowId window, TimerId timer, int32_t period_ms) {
  State::Window* owner = state_->WindowNamed(window);
  if (owner == nullptr) return;
  // Numbered from 1 within the window; it stops and goes with its window.
  const UINT_PTR number = owner->timers.size() + 1;
  if (SetTimer(owner->handle, number, static_cast<UINT>(period_ms), nullptr) != 0)
    owner->timers[number] = timer;
}

void Toolkit::ShowMessageBox(std::string_view title, std::string_view text) {
  ++state_->boxes_up;
  MessageBoxW(state_->box_owner ? state_->WindowHandle(*state_->box_owner) : nullptr,
              Wide(text).c_str(), Wide(title).c_str(), MB_OK);
  --state_->boxes_up;
}

int32_t Toolkit::AskQuestion(std::string_view title, std::string_view text,
                             std::span<const std::string_view> buttons, int32_t escape) {
  assert(escape >= 0 && static_cast<size_t>(escape) < buttons.size());
  std::vector<std::wstring> texts;
  for (const std::string_view button : buttons) texts.push_back(Wide(button));
  std::vector<TASKDIALOG_BUTTON> answers;
  for (size_t i = 0; i < texts.size(); ++i)
    answers.push_back({kFirstAnswer + static_cast<int>(i), texts[i].c_str()});
  const std::wstring wide_title = Wide(title);
  const std::wstring wide_text = Wide(text);
  TASKDIALOGCONFIG question{};
  question.cbSize = sizeof(question);
  question.hwndParent = state_->box_owner ? state_->WindowHandle(*state_->box_owner) : nullptr;
  // Escape and the close box cancel it, which answers `escape`.
  question.dwFlags = TDF_ALLOW_DIALOG_CANCELLATION | TDF_POSITION_RELATIVE_TO_WINDOW;
  question.pszWindowTitle = wide_title.c_str();
  question.pszContent = wide_text.c_str();
  question.cButtons = static_cast<UINT>(answers.size());
  question.pButtons = answers.data();
  question.nDefaultButton = kFirstAnswer;
  int pressed = IDCANCEL;
  const auto ask = TaskDialogOfVersion6();
  if (ask == nullptr) return escape;
  ++state_->boxes_up;
  const HRESULT shown = ask(&question, &pressed, nullptr, nullptr);
  --state_->boxes_up;
  const int answer = pressed - kFirstAnswer;
  if (FAILED(shown) || answer < 0 || answer >= static_cast<int>(buttons.size())) return escape;
  return answer;
}

void Toolkit::HandleTimersWhileBoxIsUp(std::function<void(const ToolkitEvent&)> handler) {
  state_->timer_handler_while_box_up = std::move(handler);
}

void Toolkit::ShowFirstFrame(WindowId window) {
  State::Window* shown = state_->WindowNamed(window);
  if (shown == nullptr) return;
  HWND handle = shown->handle;
  shown->painted = false;
  InvalidateRect(handle, nullptr, TRUE);
  // Everything but the user's input, which waits for the program's set-up.
  constexpr UINT kNoInput = PM_QS_PAINT | PM_QS_POSTMESSAGE | PM_QS_SENDMESSAGE;
  const ULONGLONG deadline = GetTickCount64() + kFirstFrameBoundMs;
  while (true) {
    shown = state_->WindowNamed(window);
    const ULONGLONG now = GetTickCount64();
    if (shown == nullptr || shown->painted || now >= deadline) return;
    MSG message;
    if (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE | kNoInput)) {
      DispatchMessageW(&message);
    } else {
      MsgWaitForMultipleObjectsEx(0, nullptr, static_cast<DWORD>(deadline - now),
                                  QS_PAINT | QS_POSTMESSAGE | QS_SENDMESSAGE | QS_TIMER, 0);
    }
  }
}

ToolkitEvent Toolkit::WaitForEvent() {
  // What arrived during the last handler is delivered first, even when events
  // are already waiting: the windows repaint, timers tick and new presses are
  // merged between two handlers.
  state_->DeliverReady();
  MSG message;
  while (state_->queue.IsEmpty()) {
    if (GetMessageW(&message, nullptr, 0, 0) > 0) state_->Deliver(message);
  }
  return *state_->queue.Take();
}

std::optional<ToolkitEvent> Toolkit::TakeEventIfAny() {
  state_->DeliverReady();
  return state_->queue.Take();
}

}  // namespace lullbrook
