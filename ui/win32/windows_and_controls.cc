// Windows and controls of the Win32 back end: opening and closing windows,
// creating controls, their texts, values and pictures, fonts, and the
// release of everything.

#include <windows.h>
// After windows.h, whose types they take.
#include <commctrl.h>
#include <shobjidl.h>

#include <algorithm>
#include <string>

#include "ui/toolkit.h"
#include "ui/win32/accessible_control.h"
#include "ui/win32/picture.h"
#include "ui/win32/toolkit_state.h"
#include "ui/win32/wide_text.h"

namespace lullbrook {
namespace {

// A frame of fixed size with caption and system menu but no sizing border or maximise box;
// WS_CLIPCHILDREN keeps the window's own painting off its controls.
DWORD StyleFor(WindowStyle style) {
  return WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN |
         (style.minimise_box ? WS_MINIMIZEBOX : 0);
}

// The outer frame of a window whose inner area is `inner`, centred on the
// primary screen's work area (the screen less the task bar), never at a
// negative position.
RECT CentredFrame(Box inner, DWORD style, DWORD extended_style) {
  // The frame is sized for the screen's dots per inch, so the inner area comes out exactly
  // inner.width by inner.height.
  const SIZE frame = FrameSize(inner.width, inner.height, style, extended_style, ScreenDpi());
  RECT work{};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  const LONG width = frame.cx;
  const LONG height = frame.cy;
  // Worked example: a work area from 0 to 1920 and a frame 2000 wide give (1920 - 2000) / 2 = -40,
  // clamped to 0, so the title bar stays on screen.
  const LONG left = std::max<LONG>(0, work.left + (work.right - work.left - width) / 2);
  const LONG top = std::max<LONG>(0, work.top + (work.bottom - work.top - height) / 2);
  return {left, top, left + width, top + height};
}

// The closed drop-down list exactly `height` high: its selection field takes
// what the frame leaves, whatever the font. The field asked for may come out
// a little taller than asked, so it is asked for again until the list fits.
void FitClosedHeight(HWND list, int32_t height) {
  // Index -1 asks for the height of the selection field rather than of the entries.
  auto field = static_cast<LONG>(SendMessageW(list, CB_GETITEMHEIGHT, static_cast<WPARAM>(-1), 0));
  // At most four rounds, so a list whose height never settles cannot keep the loop going.
  for (int tries = 0; tries < 4; ++tries) {
    RECT closed{};
    GetWindowRect(list, &closed);
    // Worked example: asked for 24, a closed height of 26 and a field of 20 give off = -2, so the
    // field is asked for at 18 and the list is measured again.
    const LONG off = height - (closed.bottom - closed.top);
    // Stops once the list fits, or when shrinking would leave the field no height at all.
    if (off == 0 || field + off <= 0) return;
    field += off;
    SendMessageW(list, CB_SETITEMHEIGHT, static_cast<WPARAM>(-1), field);
  }
}

// The dropped list as wide as its longest entry, and as long as all of them.
void FitDroppedList(HWND list) {
  const auto count = static_cast<int>(SendMessageW(list, CB_GETCOUNT, 0, 0));
  HDC context = GetDC(list);
  const auto font = reinterpret_cast<HFONT>(SendMessageW(list, WM_GETFONT, 0, 0));
  // Entries are measured in the list's own font; the previous object is selected back before the
  // context is released.
  HGDIOBJ old = SelectObject(context, font);
  LONG widest = 0;
  for (int i = 0; i < count; ++i) {
    std::wstring entry(static_cast<size_t>(SendMessageW(list, CB_GETLBTEXTLEN, i, 0)), L'\0');
    SendMessageW(list, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(entry.data()));
    SIZE size{};
    GetTextExtentPoint32W(context, entry.c_str(), static_cast<int>(entry.size()), &size);
    widest = std::max(widest, size.cx);
  }
  SelectObject(context, old);
  ReleaseDC(list, context);
  // Room for the entries' margins and a scroll bar the list might show.
  const LONG margins = 2 * GetSystemMetrics(SM_CXEDGE) + GetSystemMetrics(SM_CXVSCROLL) + 8;
  SendMessageW(list, CB_SETDROPPEDWIDTH, widest + margins, 0);
  // Every entry shows without scrolling; an empty list still asks for one row.
  SendMessageW(list, CB_SETMINVISIBLE, std::max(count, 1), 0);
}

std::wstring WindowText(HWND handle) {
  // One slot more for the terminator GetWindowTextW writes; the string is then cut to the count it
  // reports copied, so a failed read gives an empty string.
  std::wstring text(static_cast<size_t>(GetWindowTextLengthW(handle)) + 1, L'\0');
  text.resize(
      static_cast<size_t>(GetWindowTextW(handle, text.data(), static_cast<int>(text.size()))));
  return text;
}

// The value a spin box's field shows, within its range.
int32_t SpinValue(HWND arrows) {
  // The arrows read the field and answer the nearest value in range.
  return static_cast<int32_t>(SendMessageW(arrows, UDM_GETPOS32, 0, 0));
}

}  // namespace

// Reads the vertical density of the whole screen's device context, falling back to 96 when the
// reading is not positive.
uint32_t ScreenDpi() {
  HDC screen = GetDC(nullptr);
  const int dpi = GetDeviceCaps(screen, LOGPIXELSY);
  ReleaseDC(nullptr, screen);
  return dpi > 0 ? static_cast<uint32_t>(dpi) : 96;
}

// The State pointer given as CreateWindowExW's last argument arrives with WM_NCCREATE and is kept
// in the window's user data, so each later message reaches that state's WindowMessage; messages
// before WM_NCCREATE find no pointer and go to DefWindowProcW.
LRESULT CALLBACK Toolkit::State::WindowProcedure(HWND handle, UINT message, WPARAM wparam,
                                                 LPARAM lparam) {
  if (message == WM_NCCREATE) {
    const auto* creation = reinterpret_cast<const CREATESTRUCTW*>(lparam);
    SetWindowLongPtrW(handle, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(creation->lpCreateParams));
  }
  auto* state = reinterpret_cast<State*>(GetWindowLongPtrW(handle, GWLP_USERDATA));
  return state == nullptr ? DefWindowProcW(handle, message, wparam, lparam)
                          : state->WindowMessage(handle, message, wparam, lparam);
}

// Reads its parent's user data, not its own, because a picture view's own user data holds the icon
// set in CreateImageView.
LRESULT CALLBACK Toolkit::State::LinkProcedure(HWND handle, UINT message, WPARAM wparam,
                                               LPARAM lparam) {
  auto* state =
      reinterpret_cast<Toolkit::State*>(GetWindowLongPtrW(GetParent(handle), GWLP_USERDATA));
  return state == nullptr ? DefWindowProcW(handle, message, wparam, lparam)
                          : state->LinkMessage(handle, message, wparam, lparam);
}

// Top-level windows get the dialog face colour and an arrow cursor; picture views get a hand
// cursor and no background brush.
void Toolkit::State::RegisterClasses() {
  WNDCLASSEXW window{};
  window.cbSize = sizeof(window);
  window.lpfnWndProc = WindowProcedure;
  window.hInstance = GetModuleHandleW(nullptr);
  window.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  window.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
  window.lpszClassName = kWindowClass;
  RegisterClassExW(&window);
  WNDCLASSEXW link{};
  link.cbSize = sizeof(link);
  link.lpfnWndProc = LinkProcedure;
  link.hInstance = GetModuleHandleW(nullptr);
  link.hCursor = LoadCursorW(nullptr, IDC_HAND);
  link.lpszClassName = kLinkClass;
  RegisterClassExW(&link);
}

// The common control classes are registered before any window is made; track bars, up-down arrows
// and tabs need flags beyond the standard classes.
Toolkit::State::State() {
  const INITCOMMONCONTROLSEX classes{
      sizeof(classes), ICC_STANDARD_CLASSES | ICC_BAR_CLASSES | ICC_UPDOWN_CLASS | ICC_TAB_CLASSES};
  InitCommonControlsEx(&classes);
  // Counted as joined only when CoInitializeEx succeeds, S_FALSE included, so the destructor's
  // CoUninitialize balances exactly the calls that counted.
  joined_com = SUCCEEDED(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED));
  RegisterClasses();
  NONCLIENTMETRICSW metrics{};
  metrics.cbSize = sizeof(metrics);
  // A copy of the system's message font that this state owns and deletes; when the metrics cannot
  // be read, controls keep their class's own font.
  if (SystemParametersInfoW(SPI_GETNONCLIENTMETRICS, sizeof(metrics), &metrics, 0))
    message_font = CreateFontIndirectW(&metrics.lfMessageFont);
}

// Toolkit's destructor has already run ReleaseEverything, closing windows and deleting fonts; this
// frees only what the state itself created.
Toolkit::State::~State() {
  if (message_font != nullptr) DeleteObject(message_font);
  if (big_icon != nullptr) DestroyIcon(big_icon);
  if (small_icon != nullptr) DestroyIcon(small_icon);
  if (joined_com) CoUninitialize();
}

// Control numbers are unique across all windows: a number already in controls is refused whichever
// window holds it.
HWND Toolkit::State::Place(ControlId control, ControlKind kind, Box box,
                           const wchar_t* window_class, DWORD style, const wchar_t* text) {
  const std::optional<WindowId> window = CurrentWindow();
  if (!window || controls.contains(control)) return nullptr;
  // Each child takes the next identifier from 100 upward, and identifiers are never reused.
  HWND handle = CreateWindowExW(0, window_class, text, WS_CHILD | WS_VISIBLE | style, box.x, box.y,
                                box.width, box.height, WindowHandle(*window),
                                reinterpret_cast<HMENU>(static_cast<INT_PTR>(next_child_id++)),
                                GetModuleHandleW(nullptr), nullptr);
  if (handle == nullptr) return nullptr;
  if (message_font != nullptr)
    SendMessageW(handle, WM_SETFONT, reinterpret_cast<WPARAM>(message_font), FALSE);
  // Recorded only after creation succeeds, so a failed CreateWindowExW leaves no entry behind.
  controls[control] = Control{handle, *window, kind};
  return handle;
}

// Drops everything keyed by the window's controls, its shortcuts, its place in open_order, its
// queued events and its role as box owner; destroying the Win32 windows is left to the caller.
void Toolkit::State::ForgetWindow(WindowId window) {
  for (auto it = controls.begin(); it != controls.end();) {
    if (it->second.window == window) {
      click_handlers.erase(it->first);
      menus.erase(it->first);
      wheels.erase(it->first);
      position_words.erase(it->first);
      descriptions.erase(it->first);
      // Advances with the iterator erase returns, so removing entries while walking skips none.
      it = controls.erase(it);
    } else {
      ++it;
    }
  }
  std::erase_if(shortcuts,
                [window](const Shortcut& shortcut) { return shortcut.window == window; });
  std::erase(open_order, window);
  queue.DropWindow(window);
  if (box_owner == window) box_owner.reset();
}

Toolkit::Toolkit() : state_(std::make_unique<State>()) {}

// ReleaseEverything runs while state_ is still alive, so windows are closed before State's
// destructor deletes the message font their controls use and leaves COM.
Toolkit::~Toolkit() { ReleaseEverything(); }

bool Toolkit::OpenWindow(WindowId window, Box inner, std::string_view title, WindowStyle style) {
  // Refuses a number already open and an inner area without width or height; a failed creation
  // returns false with no state changed.
  if (state_->windows.contains(window) || inner.width <= 0 || inner.height <= 0) return false;
  const DWORD window_style = StyleFor(style);
  // Tab and the arrows move between its controls as in a dialog.
  const DWORD extended_style = WS_EX_CONTROLPARENT;
  const RECT frame = CentredFrame(inner, window_style, extended_style);
  // An owner number that names no open window yields null, and the window opens without an owner.
  HWND owner = style.belongs_with ? state_->WindowHandle(*style.belongs_with) : nullptr;
  // state_.get() travels as the creation parameter that WindowProcedure stores on WM_NCCREATE.
  HWND handle =
      CreateWindowExW(extended_style, kWindowClass, Wide(title).c_str(), window_style, frame.left,
                      frame.top, frame.right - frame.left, frame.bottom - frame.top, owner, nullptr,
                      GetModuleHandleW(nullptr), state_.get());
  if (handle == nullptr) return false;
  // Entered in windows only after creation returns, so messages sent during CreateWindowExW find
  // no number for this handle through WindowOf.
  State::Window& opened = state_->windows[window];
  opened.handle = handle;
  opened.width = inner.width;
  opened.height = inner.height;
  // One tooltip window per top-level window, owned by it so it goes when the window is destroyed;
  // if creation fails, tooltips stays null.
  opened.tooltips = CreateWindowExW(WS_EX_TOPMOST, TOOLTIPS_CLASSW, nullptr,
                                    WS_POPUP | TTS_ALWAYSTIP | TTS_NOPREFIX, CW_USEDEFAULT,
                                    CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, handle, nullptr,
                                    GetModuleHandleW(nullptr), nullptr);
  // A window opened after SetApplicationIcon takes the same icons; that function sets both
  // together, so a non-null big_icon means small_icon is set too.
  if (state_->big_icon != nullptr) {
    SendMessageW(handle, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(state_->big_icon));
    SendMessageW(handle, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(state_->small_icon));
  }
  // Being last in open_order makes this the current window, into which Place puts the controls
  // made next.
  state_->open_order.push_back(window);
  // A later window with this style takes the role over from an earlier one.
  if (style.owns_message_boxes) state_->box_owner = window;
  // A hidden window is still open and current; ShowWindow shows it later.
  if (!style.hidden) {
    ::ShowWindow(handle, SW_SHOWNORMAL);
    UpdateWindow(handle);
  }
  return true;
}

bool Toolkit::IsWindowOpen(WindowId window) const { return state_->windows.contains(window); }

// A window opened hidden, or hidden since, counts as open but not shown.
bool Toolkit::IsWindowShown(WindowId window) const {
  HWND handle = state_->WindowHandle(window);
  return handle != nullptr && IsWindowVisible(handle);
}

// An open message box or question is dismissed first, as its Escape would; the window itself is
// not closed here, only a kCloseRequest event is raised.
void Toolkit::RequestClose(WindowId window) {
  if (state_->boxes_up > 0) state_->DismissBox();
  if (state_->WindowHandle(window) != nullptr)
    state_->Raise({EventKind::kCloseRequest, window, -1});
}

// Showing restores a minimised window, brings it to the top and asks for the foreground; hiding is
// a plain SW_HIDE.
void Toolkit::ShowWindow(WindowId window, bool shown) {
  HWND handle = state_->WindowHandle(window);
  if (handle == nullptr) return;
  if (!shown) {
    ::ShowWindow(handle, SW_HIDE);
    return;
  }
  ::ShowWindow(handle, IsIconic(handle) ? SW_RESTORE : SW_SHOW);
  SetWindowPos(handle, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  SetForegroundWindow(handle);
}

void Toolkit::AskForAttention(WindowId window) {
  HWND handle = state_->WindowHandle(window);
  // Nothing to do for an unknown window, or for one already in the foreground and not minimised.
  if (handle == nullptr || (GetForegroundWindow() == handle && !IsIconic(handle))) return;
  // FLASHW_TIMERNOFG keeps the caption and task bar button flashing until the window comes to the
  // foreground.
  FLASHWINFO flash{sizeof(flash), handle, FLASHW_ALL | FLASHW_TIMERNOFG, 0, 0};
  FlashWindowEx(&flash);
}

void Toolkit::CloseWindow(WindowId window) {
  State::Window* found = state_->WindowNamed(window);
  if (found == nullptr) return;
  // The entry is copied, then erased and forgotten before DestroyWindow, so messages sent during
  // destruction find neither the window nor its controls under any number.
  const State::Window closing = *found;
  state_->windows.erase(window);
  state_->ForgetWindow(window);
  // Its controls, timers and tooltips go with it.
  DestroyWindow(closing.handle);
  // The brush is deleted only once the window is gone and can no longer paint with it.
  if (closing.background != nullptr) DeleteObject(closing.background);
}

// As opened: a minimised window's inner area measures nothing meanwhile.
int32_t Toolkit::InnerWidth(WindowId window) const {
  const State::Window* found = state_->WindowNamed(window);
  return found == nullptr ? 0 : found->width;
}

int32_t Toolkit::InnerHeight(WindowId window) const {
  const State::Window* found = state_->WindowNamed(window);
  return found == nullptr ? 0 : found->height;
}

// A window holds at most one brush: the old one is deleted before the new one takes its place, and
// the whole inner area is invalidated with erasing.
void Toolkit::SetBackgroundColour(WindowId window, Colour colour) {
  State::Window* found = state_->WindowNamed(window);
  if (found == nullptr) return;
  if (found->background != nullptr) DeleteObject(found->background);
  found->background = CreateSolidBrush(RGB(colour.red, colour.green, colour.blue));
  InvalidateRect(found->handle, nullptr, TRUE);
}

// Worked example: SM_CXSMICON of 20 and images 16 and 32 wide pick 32, since a larger image ranks
// 12 against 100004 for the smaller; SM_CXICON of 32 picks the 32-wide one exactly.
bool Toolkit::SetApplicationIcon(std::span<const uint8_t> icon_file,
                                 std::span<const uint8_t> double_size_icon_file) {
  // The task bar's and the title bar's sizes; at a high pixel density the
  // images at twice the size are nearer them.
  HICON big = DecodeIconNearest({icon_file, double_size_icon_file}, GetSystemMetrics(SM_CXICON));
  HICON small =
      DecodeIconNearest({icon_file, double_size_icon_file}, GetSystemMetrics(SM_CXSMICON));
  // Both must decode, or neither replaces the current icons; a big icon decoded alone is destroyed
  // here.
  if (big == nullptr || small == nullptr) {
    if (big != nullptr) DestroyIcon(big);
    return false;
  }
  // Every open window gets the new icons before the old ones are destroyed, so none is left
  // showing a destroyed icon.
  for (const auto& [number, window] : state_->windows) {
    SendMessageW(window.handle, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big));
    SendMessageW(window.handle, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small));
  }
  if (state_->big_icon != nullptr) DestroyIcon(state_->big_icon);
  if (state_->small_icon != nullptr) DestroyIcon(state_->small_icon);
  state_->big_icon = big;
  state_->small_icon = small;
  return true;
}

void Toolkit::SetDesktopEntryName(std::string_view name) {
  // The task bar groups the windows, and matches them to a Start menu entry,
  // by this name (the application user model ID). wine keeps no such name, so
  // the tests under wine cannot read it back.
  SetCurrentProcessExplicitAppUserModelID(Wide(name).c_str());
}

void Toolkit::CreateDropDownList(ControlId control, Box box) {
  // CBS_HASSTRINGS keeps each entry's text in the owner-drawn list, so CB_GETLBTEXT and
  // CB_FINDSTRINGEXACT can read it.
  HWND list = state_->Place(
      control, ControlKind::kDropDownList, box, WC_COMBOBOXW,
      CBS_DROPDOWNLIST | CBS_OWNERDRAWFIXED | CBS_HASSTRINGS | WS_VSCROLL | WS_TABSTOP);
  if (list != nullptr) FitClosedHeight(list, box.height);
}

// The dropped list is refitted after each entry, so its width and length always match the entries
// so far.
void Toolkit::AppendListEntry(ControlId control, std::string_view text) {
  HWND list = state_->Handle(control, {ControlKind::kDropDownList});
  if (list == nullptr) return;
  SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(Wide(text).c_str()));
  FitDroppedList(list);
}

// The picture is set only when the button was made; a picture number not loaded leaves it without
// one.
void Toolkit::CreateImageButton(ControlId control, Box box, PictureId picture) {
  if (state_->Place(control, ControlKind::kImageButton, box, WC_BUTTONW,
                    BS_PUSHBUTTON | BS_ICON | BS_CENTER | BS_VCENTER | WS_TABSTOP) != nullptr)
    SetButtonPicture(control, picture);
}

void Toolkit::CreateTrackBar(ControlId control, Box box, int32_t minimum, int32_t maximum) {
  HWND bar = state_->Place(control, ControlKind::kTrackBar, box, TRACKBAR_CLASSW,
                           TBS_HORZ | TBS_NOTICKS | WS_TABSTOP);
  if (bar == nullptr) return;
  // Only the second call redraws, once both ends are set.
  SendMessageW(bar, TBM_SETRANGEMIN, FALSE, minimum);
  SendMessageW(bar, TBM_SETRANGEMAX, TRUE, maximum);
}

void Toolkit::CreateStaticText(ControlId control, Box box, std::string_view text) {
  state_->Place(control, ControlKind::kStaticText, box, WC_STATICW, SS_CENTER | SS_NOPREFIX,
                Wide(text).c_str());
}

void Toolkit::CreatePushButton(ControlId control, Box box, std::string_view text) {
  state_->Place(control, ControlKind::kPushButton, box, WC_BUTTONW,
                BS_PUSHBUTTON | BS_CENTER | BS_VCENTER | WS_TABSTOP, Wide(text).c_str());
}

void Toolkit::CreateSpinBox(ControlId control, Box box, int32_t minimum, int32_t maximum) {
  HWND field = state_->Place(control, ControlKind::kSpinBox, box, WC_EDITW,
                             ES_NUMBER | ES_RIGHT | ES_AUTOHSCROLL | WS_BORDER | WS_TABSTOP);
  if (field == nullptr) return;
  // The arrows take the right end of the box, the field what is left; the
  // arrows write the value into the field in plain digits.
  HWND arrows = CreateWindowExW(
      0, UPDOWN_CLASSW, nullptr,
      WS_CHILD | WS_VISIBLE | UDS_ALIGNRIGHT | UDS_SETBUDDYINT | UDS_ARROWKEYS | UDS_NOTHOUSANDS, 0,
      0, 0, 0, GetParent(field), nullptr, GetModuleHandleW(nullptr), nullptr);
  // Place has just made this entry, so the subscript finds it rather than creating one.
  State::Control& spin = state_->controls[control];
  spin.arrows = arrows;
  // Setting the buddy and the position rewrites the field's text; raising changing marks the
  // notifications this sends as the program's own.
  ++state_->changing;
  SendMessageW(arrows, UDM_SETBUDDY, reinterpret_cast<WPARAM>(field), 0);
  SendMessageW(arrows, UDM_SETRANGE32, minimum, maximum);
  // Starts at the minimum, which UDS_SETBUDDYINT also writes into the field.
  SendMessageW(arrows, UDM_SETPOS32, 0, minimum);
  --state_->changing;
}

void Toolkit::CreateTextView(ControlId control, Box box) {
  state_->Place(control, ControlKind::kTextView, box, WC_EDITW,
                ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL | WS_VSCROLL | WS_BORDER | WS_TABSTOP);
}

// Rewrites the whole text with the new lines first: inserting "b" into a view holding "a" gives
// "b\r\na"; an empty view takes the text with no trailing break.
void Toolkit::InsertTextAtFirstLine(ControlId control, std::string_view text) {
  HWND view = state_->Handle(control, {ControlKind::kTextView});
  if (view == nullptr) return;
  const std::wstring old = WindowText(view);
  const std::wstring added = WideWithCrLf(text);
  ++state_->changing;
  SetWindowTextW(view, (old.empty() ? added : added + L"\r\n" + old).c_str());
  --state_->changing;
}

void Toolkit::CreateImageView(ControlId control, Box box, PictureId picture) {
  // A picture number not loaded still gets a view, at the size box gives and with no icon in its
  // user data.
  const Picture* shown = state_->FindPicture(picture);
  HWND view = state_->Place(control, ControlKind::kImageView, box, kLinkClass, WS_TABSTOP);
  if (view == nullptr) return;
  // Heard as a link, which a screen reader follows as a click would.
  AccessibleFactsOf(view).follow = [state = state_.get(), control] { state->Activate(control); };
  if (shown == nullptr) return;
  // The icon chosen for the screen's density at creation stays with the view; a later double-size
  // drawing does not reach it.
  SetWindowLongPtrW(view, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(shown->ForDpi(ScreenDpi())));
  // The view takes the icon's own size, so box gives only its position.
  const PictureSize size = SizeOf(shown->ForDpi(ScreenDpi()));
  SetWindowPos(view, nullptr, 0, 0, size.width, size.height,
               SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// Any kind of control may take a handler; a second one replaces the first, and an unknown number
// is ignored in a Release build.
void Toolkit::BindLeftClick(ControlId control, std::function<void()> handler) {
  if (state_->Named(control, kAnyKind) != nullptr)
    state_->click_handlers[control] = std::move(handler);
}

std::string Toolkit::ControlText(ControlId control) const {
  const State::Control* found = state_->Named(control, kAnyKind);
  if (found == nullptr) return "";
  switch (found->kind) {
    case ControlKind::kDropDownList: {
      // No entry chosen gives the empty string.
      const auto chosen = static_cast<int>(SendMessageW(found->handle, CB_GETCURSEL, 0, 0));
      if (chosen == CB_ERR) return "";
      std::wstring entry(
          static_cast<size_t>(SendMessageW(found->handle, CB_GETLBTEXTLEN, chosen, 0)), L'\0');
      SendMessageW(found->handle, CB_GETLBTEXT, chosen, reinterpret_cast<LPARAM>(entry.data()));
      return Narrow(entry);
    }
    case ControlKind::kTextView:
      // CR LF pairs are read back as LF, as SetControlText wrote them.
      return NarrowWithLf(WindowText(found->handle));
    case ControlKind::kSpinBox:
    case ControlKind::kStaticText:
    case ControlKind::kPushButton:
      return Narrow(WindowText(found->handle));
    case ControlKind::kImageButton:  // its window text is its spoken name
    case ControlKind::kTrackBar:
    case ControlKind::kImageView:
      return "";
  }
  return "";
}

void Toolkit::SetControlText(ControlId control, std::string_view text) {
  const State::Control* found = state_->Named(control, kAnyKind);
  if (found == nullptr) return;
  // changing stays raised across the whole switch, so each notification the change sends counts as
  // the program's own.
  ++state_->changing;
  switch (found->kind) {
    case ControlKind::kDropDownList: {
      const LRESULT index = SendMessageW(found->handle, CB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                         reinterpret_cast<LPARAM>(Wide(text).c_str()));
      // CB_FINDSTRINGEXACT ignores case; the entry must match exactly.
      if (index != CB_ERR) {
        std::wstring entry(
            static_cast<size_t>(SendMessageW(found->handle, CB_GETLBTEXTLEN, index, 0)), L'\0');
        SendMessageW(found->handle, CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(entry.data()));
        // A match only in case, "abc" for "ABC", leaves the choice as it was; the tooltip is
        // refreshed either way.
        if (Narrow(entry) == text) SendMessageW(found->handle, CB_SETCURSEL, index, 0);
        state_->ShowChosenEntryInFull(control);
      }
      break;
    }
    case ControlKind::kTextView:
      SetWindowTextW(found->handle, WideWithCrLf(text).c_str());
      break;
    case ControlKind::kSpinBox:
    case ControlKind::kStaticText:
    case ControlKind::kPushButton:
      SetWindowTextW(found->handle, Wide(text).c_str());
      break;
    case ControlKind::kImageButton:
    case ControlKind::kTrackBar:
    // These kinds have no text to set, and the call does nothing.
    case ControlKind::kImageView:
      break;
  }
  --state_->changing;
}

int32_t Toolkit::ControlValue(ControlId control) const {
  // Only track bars and spin boxes qualify; for any other number the answer is 0.
  const State::Control* found = state_->Named(control, kNumberKinds);
  if (found == nullptr) return 0;
  if (found->kind == ControlKind::kTrackBar)
    return static_cast<int32_t>(SendMessageW(found->handle, TBM_GETPOS, 0, 0));
  return SpinValue(found->arrows);
}

void Toolkit::SetControlValue(ControlId control, int32_t value) {
  const State::Control* found = state_->Named(control, kNumberKinds);
  if (found == nullptr) return;
  ++state_->changing;
  if (found->kind == ControlKind::kTrackBar) {
    // The track bar clamps a value outside its range, then DescribePosition updates the words for
    // the new position.
    SendMessageW(found->handle, TBM_SETPOS, TRUE, value);
    state_->DescribePosition(control);
  } else {
    // The arrows clamp the value to their range and write it into the field.
    SendMessageW(found->arrows, UDM_SETPOS32, 0, value);
  }
  --state_->changing;
}

void Toolkit::EnableControl(ControlId control, bool enabled) {
  const State::Control* found = state_->Named(control, kAnyKind);
  if (found == nullptr) return;
  EnableWindow(found->handle, enabled);
  // A spin box's arrows are enabled and disabled together with its field.
  if (found->arrows != nullptr) EnableWindow(found->arrows, enabled);
}

void Toolkit::ShowControl(ControlId control, bool shown) {
  const State::Control* found = state_->Named(control, kAnyKind);
  if (found == nullptr) return;
  for (HWND part : {found->handle, found->arrows}) {
    // SW_SHOWNA shows without activating, so the focus stays where it was.
    if (part != nullptr) ::ShowWindow(part, shown ? SW_SHOWNA : SW_HIDE);
  }
}

void Toolkit::SetButtonPicture(ControlId control, PictureId picture) {
  HWND button = state_->Handle(control, {ControlKind::kImageButton});
  const Picture* shown = state_->FindPicture(picture);
  if (button == nullptr || shown == nullptr) return;
  // The icon for the screen's density now; the Picture still owns it, which is why replaced
  // pictures are kept until ReleaseEverything.
  SendMessageW(button, BM_SETIMAGE, IMAGE_ICON,
               reinterpret_cast<LPARAM>(shown->ForDpi(ScreenDpi())));
  // RDW_UPDATENOW repaints at once instead of waiting for the next WM_PAINT.
  RedrawWindow(button, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

bool Toolkit::LoadFont(FontId font, std::string_view face, int32_t points, bool bold) {
  if (face.empty() || points <= 0) return false;
  // A machine without the face takes a monospace one of the modern family.
  HFONT loaded = CreateFontW(-MulDiv(points, static_cast<int>(ScreenDpi()), 72), 0, 0, 0,
                             bold ? FW_BOLD : FW_NORMAL, FALSE, FALSE, FALSE, DEFAULT_CHARSET,
                             OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS, CLEARTYPE_QUALITY,
                             FIXED_PITCH | FF_MODERN, Wide(face).c_str());
  if (loaded == nullptr) return false;
  auto [it, added] = state_->fonts.try_emplace(font, loaded);
  // A second load under the same number moves the old font to replaced_fonts, since controls given
  // it may still draw with it; ReleaseEverything deletes both kinds.
  if (!added) state_->replaced_fonts.push_back(std::exchange(it->second, loaded));
  return true;
}

bool Toolkit::IsFontLoaded(FontId font) const { return state_->fonts.contains(font); }

void Toolkit::SetControlFont(ControlId control, FontId font) {
  auto found = state_->fonts.find(font);
  const State::Control* named = state_->Named(control, kAnyKind);
  if (found == state_->fonts.end() || named == nullptr) return;
  RECT box{};
  // Measured before the font changes, so the closed list is refitted to the height it already had.
  GetWindowRect(named->handle, &box);
  SendMessageW(named->handle, WM_SETFONT, reinterpret_cast<WPARAM>(found->second), TRUE);
  // A new font changes the field's and the entries' sizes, so both fits and the tooltip are done
  // again.
  if (named->kind == ControlKind::kDropDownList) {
    FitClosedHeight(named->handle, box.bottom - box.top);
    FitDroppedList(named->handle);
    state_->ShowChosenEntryInFull(control);
  }
}

bool Toolkit::LoadPicture(PictureId picture, std::span<const uint8_t> icon_file) {
  HICON icon = DecodeIconFile(icon_file);
  if (icon == nullptr) return false;
  // A picture replaced stays until released: controls may still show it.
  if (auto replaced = state_->pictures.extract(picture))
    state_->replaced_pictures.push_back(std::move(replaced.mapped()));
  // The move constructor empties the temporary Picture, so the icon is destroyed only once, by the
  // map's copy.
  state_->pictures.emplace(picture, Picture(icon));
  return true;
}

bool Toolkit::AddDoubleSizePicture(PictureId picture, std::span<const uint8_t> image_file) {
  auto found = state_->pictures.find(picture);
  if (found == state_->pictures.end()) return false;
  // A PNG or an icon file may give the double-size drawing; SetDoubleSize destroys any earlier
  // one.
  HICON icon = DecodeImageFile(image_file);
  if (icon == nullptr) return false;
  found->second.SetDoubleSize(icon);
  return true;
}

bool Toolkit::IsPictureLoaded(PictureId picture) const {
  return state_->pictures.contains(picture);
}

void Toolkit::ReleaseEverything() {
  while (!state_->windows.empty()) CloseWindow(state_->windows.begin()->first);
  state_->open_order.clear();
  state_->box_owner.reset();
  state_->pictures.clear();
  state_->replaced_pictures.clear();
  for (const auto& [number, font] : state_->fonts) DeleteObject(font);
  for (HFONT font : state_->replaced_fonts) DeleteObject(font);
  state_->fonts.clear();
  state_->replaced_fonts.clear();
  // Events still queued are dropped, so none names a window or control that is gone.
  state_->queue.Clear();
}

}  // namespace lullbrook
