// Menus, shortcuts, the wheel, keyboard focus, tooltips and what screen
// readers are told.
//
// A screen reader meets the standard controls through the system's own
// accessibility of them, which names a control as follows. An image button
// and a picture view show no text of their own: their window text carries
// the name given to them. A drop-down list, a track bar, a spin box and a
// text view are named by the label before them, as a dialog's are: the name
// given to them goes into a hidden label placed just before them. A push
// button and a static text are spoken by the text they show; a name given to
// them is not passed on. What the system's accessibility cannot know the
// control's accessible object is amended with (accessible_control.h): an
// image button's checked state, a picture view's being a link that its
// default action follows, the descriptions, and a track bar's position in
// words as its value. Descriptions are also the controls' tooltips (a
// drop-down list's gives its chosen entry in full when the box cuts it short).

#include <windows.h>
#include <windowsx.h>
// After windows.h, whose types it takes.
#include <commctrl.h>

#include <string>

#include "ui/toolkit.h"
#include "ui/win32/accessible_control.h"
#include "ui/win32/key_chord.h"
#include "ui/win32/list_entries.h"
#include "ui/win32/toolkit_state.h"
#include "ui/win32/wide_text.h"

namespace lullbrook {

bool Toolkit::State::TakeKeys(const MSG& message) {
  HWND root = message.hwnd == nullptr ? nullptr : GetAncestor(message.hwnd, GA_ROOT);
  const std::optional<WindowId> window = WindowOf(root);
  if (!window) return false;
  const KeyChord pressed = PressedChord(static_cast<uint32_t>(message.wParam));
  for (const Shortcut& shortcut : shortcuts) {
    if (shortcut.keys == pressed && (shortcut.window == *window || shortcut.every_window)) {
      // Copied first: what it runs may close the window, and its shortcuts.
      const std::function<void()> run = shortcut.run;
      run();
      return true;
    }
  }
  const std::optional<ControlId> focused = ControlOf(message.hwnd);
  if (!focused) return false;
  const ControlKind kind = controls.at(*focused).kind;
  if (pressed == KeyChord{VK_RETURN} &&
      (kind == ControlKind::kImageButton || kind == ControlKind::kPushButton)) {
    RaisePress(*focused);
    return true;
  }
  if (pressed == KeyChord{VK_RETURN} && kind == ControlKind::kImageView) {
    Activate(*focused);
    return true;
  }
  // A read-only text view would keep Tab for itself.
  if (message.wParam == VK_TAB && kind == ControlKind::kTextView) {
    SetFocus(GetNextDlgTabItem(root, message.hwnd, pressed.shift));
    return true;
  }
  return false;
}

bool Toolkit::State::TakeWheel(const MSG& message) {
  POINT at{GET_X_LPARAM(message.lParam), GET_Y_LPARAM(message.lParam)};
  for (HWND handle : {message.hwnd, WindowFromPoint(at)}) {
    for (HWND part = handle; part != nullptr && WindowOf(part) == std::nullopt;
         part = GetParent(part)) {
      const std::optional<ControlId> control = ControlOf(part);
      auto wheel = control ? wheels.find(*control) : wheels.end();
      if (wheel == wheels.end()) continue;
      wheel->second.turned_so_far += GET_WHEEL_DELTA_WPARAM(message.wParam);
      const int32_t notches = wheel->second.turned_so_far / WHEEL_DELTA;
      wheel->second.turned_so_far -= notches * WHEEL_DELTA;
      // Copied first: what it runs may close the window, and its controls.
      const std::function<void(int32_t)> turned = wheel->second.turned;
      if (notches != 0) turned(notches);
      return true;
    }
  }
  return false;
}

void Toolkit::State::SetTooltip(ControlId control, const std::wstring& text) {
  const Control* found = Named(control, kAnyKind);
  const Window* window = found == nullptr ? nullptr : WindowNamed(found->window);
  if (window == nullptr || window->tooltips == nullptr) return;
  TTTOOLINFOW tool{};
  tool.cbSize = sizeof(tool);
  tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  tool.hwnd = window->handle;
  tool.uId = reinterpret_cast<UINT_PTR>(found->handle);
  if (text.empty()) {
    SendMessageW(window->tooltips, TTM_DELTOOLW, 0, reinterpret_cast<LPARAM>(&tool));
    return;
  }
  std::wstring shown = text;
  tool.lpszText = shown.data();
  TTTOOLINFOW known{};
  known.cbSize = sizeof(known);
  known.hwnd = tool.hwnd;
  known.uId = tool.uId;
  const bool added =
      SendMessageW(window->tooltips, TTM_GETTOOLINFOW, 0, reinterpret_cast<LPARAM>(&known)) != 0;
  SendMessageW(window->tooltips, added ? TTM_UPDATETIPTEXTW : TTM_ADDTOOLW, 0,
               reinterpret_cast<LPARAM>(&tool));
}

void Toolkit::State::ShowChosenEntryInFull(ControlId control) {
  const Control* list = Named(control, {ControlKind::kDropDownList});
  if (list == nullptr) return;
  const std::wstring cut_short = ChosenEntryCutShort(list->handle);
  auto description = descriptions.find(control);
  SetTooltip(control, !cut_short.empty()                  ? cut_short
                      : description != descriptions.end() ? description->second
                                                          : std::wstring());
}

void Toolkit::State::DescribePosition(ControlId control) {
  auto words = position_words.find(control);
  if (words == position_words.end()) return;
  const Control* bar = Named(control, {ControlKind::kTrackBar});
  if (bar == nullptr) return;
  const auto position = static_cast<int32_t>(SendMessageW(bar->handle, TBM_GETPOS, 0, 0));
  const std::wstring said = Wide(words->second(position));
  SetTooltip(control, said);
  AccessibleFactsOf(bar->handle).value = said;
}

void Toolkit::State::OpenContextMenu(ControlId control, POINT at) {
  auto found = menus.find(control);
  const Control* named = Named(control, kAnyKind);
  if (found == menus.end() || named == nullptr) return;
  // Copied first: the choice may close the window, and its menus.
  const ContextMenu menu = found->second;
  const std::vector<MenuEntry> entries = menu.entries();
  HMENU popup = CreatePopupMenu();
  for (size_t index = 0; index < entries.size(); ++index) {
    AppendMenuW(popup, MF_STRING | (entries[index].checked ? MF_CHECKED : MF_UNCHECKED), index + 1,
                Wide(entries[index].text).c_str());
  }
  HWND root = GetAncestor(named->handle, GA_ROOT);
  // The menu closes when the user clicks elsewhere only if its window is in front.
  SetForegroundWindow(root);
  const BOOL chosen = TrackPopupMenu(popup, TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY, at.x,
                                     at.y, 0, root, nullptr);
  DestroyMenu(popup);
  if (chosen > 0) menu.chosen(chosen - 1);
}

void Toolkit::AddCloseShortcut(WindowId window, std::string_view keys, WindowId closes,
                               ShortcutReach reach) {
  const std::optional<KeyChord> chord = ParseKeys(keys);
  if (!chord || !state_->windows.contains(window)) return;
  state_->shortcuts.push_back({window, *chord, reach == ShortcutReach::kEveryWindow,
                               [this, closes] { RequestClose(closes); }});
}

void Toolkit::AddKeyHandler(WindowId window, std::string_view keys, std::function<void()> pressed) {
  const std::optional<KeyChord> chord = ParseKeys(keys);
  if (!chord || !state_->windows.contains(window)) return;
  state_->shortcuts.push_back({window, *chord, false, std::move(pressed)});
}

void Toolkit::SetButtonShortcut(ControlId control, std::string_view keys) {
  const State::Control* button = state_->Named(control, kButtons);
  const std::optional<KeyChord> chord = ParseKeys(keys);
  if (button == nullptr || !chord) return;
  // Clicked at once, as by the mouse, and as the mouse cannot while disabled.
  state_->shortcuts.push_back({button->window, *chord, false, [this, control] {
                                 const State::Control* pressed = state_->Named(control, kButtons);
                                 if (pressed != nullptr && IsWindowEnabled(pressed->handle))
                                   state_->RaisePress(control);
                               }});
}

void Toolkit::FocusControl(ControlId control) {
  if (HWND handle = state_->Handle(control, kAnyKind)) SetFocus(handle);
}

void Toolkit::SetButtonChecked(ControlId control, bool checked) {
  // The face shows only the picture: the state is for screen readers.
  if (HWND button = state_->Handle(control, {ControlKind::kImageButton}))
    AccessibleFactsOf(button).checked = checked;
}

void Toolkit::SetControlAccessibleName(ControlId control, std::string_view name) {
  auto found = state_->controls.find(control);
  if (state_->Named(control, kAnyKind) == nullptr) return;
  State::Control& named = found->second;
  switch (named.kind) {
    case ControlKind::kImageButton:
    case ControlKind::kImageView:
      SetWindowTextW(named.handle, Wide(name).c_str());
      break;
    case ControlKind::kDropDownList:
    case ControlKind::kTrackBar:
    case ControlKind::kSpinBox:
    case ControlKind::kTextView:
      if (named.label == nullptr) {
        named.label =
            CreateWindowExW(0, WC_STATICW, nullptr, WS_CHILD | SS_NOPREFIX, 0, 0, 0, 0,
                            GetParent(named.handle), nullptr, GetModuleHandleW(nullptr), nullptr);
        // Just before the control among its window's children.
        HWND before = GetWindow(named.handle, GW_HWNDPREV);
        SetWindowPos(named.label, before == nullptr ? HWND_TOP : before, 0, 0, 0, 0,
                     SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
      }
      SetWindowTextW(named.label, Wide(name).c_str());
      break;
    case ControlKind::kStaticText:
    case ControlKind::kPushButton:
      break;
  }
}

void Toolkit::SetControlDescription(ControlId control, std::string_view description) {
  const State::Control* found = state_->Named(control, kAnyKind);
  if (found == nullptr) return;
  state_->descriptions[control] = Wide(description);
  AccessibleFactsOf(found->handle).description = Wide(description);
  if (found->kind == ControlKind::kDropDownList) {
    state_->ShowChosenEntryInFull(control);
  } else {
    state_->SetTooltip(control, Wide(description));
  }
}

void Toolkit::SetContextMenu(ControlId control, std::function<std::vector<MenuEntry>()> entries,
                             std::function<void(int32_t index)> chosen, MenuKeys keys) {
  const State::Control* found = state_->Named(control, kAnyKind);
  if (found == nullptr) return;
  state_->menus[control] = {std::move(entries), std::move(chosen)};
  if (keys == MenuKeys::kMouseOnly) return;
  for (const char* menu_keys : {"Menu", "Shift+F10"}) {
    state_->shortcuts.push_back({found->window, *ParseKeys(menu_keys), false, [this, control] {
                                   HWND handle = state_->Handle(control, kAnyKind);
                                   RECT box{};
                                   GetWindowRect(handle, &box);
                                   state_->OpenContextMenu(control, {(box.left + box.right) / 2,
                                                                     (box.top + box.bottom) / 2});
                                 }});
  }
}

void Toolkit::BindWheel(ControlId control, std::function<void(int32_t notches)> turned) {
  if (state_->Named(control, kAnyKind) != nullptr)
    state_->wheels[control] = WheelTurns{std::move(turned)};
}

void Toolkit::DescribeTrackBarPosition(ControlId control,
                                       std::function<std::string(int32_t position)> words) {
  if (state_->Named(control, {ControlKind::kTrackBar}) == nullptr) return;
  state_->position_words[control] = std::move(words);
  state_->DescribePosition(control);
}

}  // namespace lullbrook
