/*
 * Drives the Win32 Toolkit through its public calls and checks the results as the system and a
 * user see them: window styles and rectangles, posted keys and clicks, tooltips, menus, message
 * boxes and the answers given to accessibility clients. Each test starts from the fixture's open
 * main window and creates the controls it needs. It then posts or sends messages and drains the
 * toolkit's event queue, so those messages have been handled before the checks. The helpers at the
 * top find thread windows by class or text, read tooltip text and query a control's IAccessible.
 * Thread timers act on menus and boxes from inside their own message loops.
 */
#include "ui/toolkit.h"

#include <gtest/gtest.h>
#include <shobjidl.h>
#include <windows.h>
// After windows.h, whose types it takes.
#include <commctrl.h>
#include <oleacc.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "tests/support/toolkit_events.h"
#include "ui/win32/window_access.h"

namespace lullbrook {

namespace {

using test_windows::ControlEvent;
using test_windows::kOtherWindow;
using test_windows::kWindow;

// A file of the project's assets, read through wine's drive for the root of
// the Linux file system.
std::vector<uint8_t> AssetFile(const char* name) {
  // A missing file leaves the stream failed, so the iterator pair is empty and the asset comes
  // back as an empty vector, which the picture loaders are then expected to reject.
  std::ifstream file(std::string("Z:") + LULLBROOK_ASSETS_DIR + "/" + name, std::ios::binary);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

std::wstring TextOf(HWND handle) {
  wchar_t text[256] = {};
  // Text longer than 255 characters is cut off, and the buffer always ends with a terminator, so
  // the wstring stops there.
  GetWindowTextW(handle, text, 256);
  return text;
}

// The message box or question up on this thread, when one is.
HWND BoxUp() {
  HWND found = nullptr;
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND handle, LPARAM found) -> BOOL {
        wchar_t name[16] = {};
        GetClassNameW(handle, name, 16);
        if (std::wstring(name) != L"#32770" || !IsWindowVisible(handle)) return TRUE;
        *reinterpret_cast<HWND*>(found) = handle;
        // Returning FALSE stops the enumeration at the first visible match, so only one box is
        // reported even if there are several.
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&found));
  return found;
}

// The button of `box` that shows `text`, found among all its descendants.
HWND ButtonOf(HWND box, const std::wstring& text) {
  struct Search {
    std::wstring text;
    HWND found = nullptr;
  } search{text};
  // EnumChildWindows also visits grandchildren, so a button nested inside a box's inner panes is
  // still found. The match is on the exact text.
  EnumChildWindows(
      box,
      [](HWND handle, LPARAM search) -> BOOL {
        auto* looking = reinterpret_cast<Search*>(search);
        if (TextOf(handle) != looking->text) return TRUE;
        looking->found = handle;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// The tooltip `window` shows for `control`, or "" when it shows none.
std::wstring TooltipOf(HWND window, HWND control) {
  struct Search {
    HWND owner;
    HWND found = nullptr;
  } search{window};
  // The tooltip is looked up as a thread window of the tooltip class owned by `window`. When no
  // such window exists, the control has no tooltip and "" is returned.
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND handle, LPARAM search) -> BOOL {
        auto* looking = reinterpret_cast<Search*>(search);
        wchar_t name[32] = {};
        GetClassNameW(handle, name, 32);
        if (std::wstring(name) != TOOLTIPS_CLASSW || GetWindow(handle, GW_OWNER) != looking->owner)
          return TRUE;
        looking->found = handle;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&search));
  if (search.found == nullptr) return L"";
  wchar_t text[256] = {};
  TTTOOLINFOW tool{};
  tool.cbSize = sizeof(tool);
  tool.hwnd = window;
  // The tool is named by the window plus the control's handle as its id. This lookup matches tools
  // registered by handle, not by a numeric id.
  tool.uId = reinterpret_cast<UINT_PTR>(control);
  tool.lpszText = text;
  // The 256 passed here is the size of `text`, so a tooltip longer than that is cut short.
  SendMessageW(search.found, TTM_GETTEXTW, 256, reinterpret_cast<LPARAM>(&tool));
  return text;
}

// What a screen reader is answered about `control` itself when it asks, as
// readers do, for the accessible object of its window.
template <typename Answer, typename Ask>
Answer AskedOf(HWND control, Ask ask) {
  IAccessible* object = nullptr;
  // OBJID_CLIENT is the object a screen reader asks for, so the answers below are the ones it
  // would hear.
  if (FAILED(AccessibleObjectFromWindow(control, OBJID_CLIENT, __uuidof(IAccessible),
                                        reinterpret_cast<void**>(&object)))) {
    ADD_FAILURE() << "no accessible object";
    // On failure the test is marked failed but keeps running with a default Answer: 0, an empty
    // string or S_OK's value.
    return {};
  }
  VARIANT self{};
  self.vt = VT_I4;
  // CHILDID_SELF asks about the control itself and not about one of its children, such as a list
  // entry.
  self.lVal = CHILDID_SELF;
  const Answer answer = ask(*object, self);
  // The object is released only after `ask` has run, so `ask` must not keep the reference.
  object->Release();
  return answer;
}

LONG AccessibleNumber(HWND control,
                      HRESULT (STDMETHODCALLTYPE IAccessible::*get)(VARIANT, VARIANT*)) {
  return AskedOf<LONG>(control, [get](IAccessible& object, VARIANT self) {
    VARIANT answer{};
    // -1 stands for a failed call or an answer that is not a plain integer, so a state test never
    // mistakes a failure for a valid flag set.
    return SUCCEEDED((object.*get)(self, &answer)) && answer.vt == VT_I4 ? answer.lVal : -1;
  });
}

std::wstring AccessibleText(HWND control,
                            HRESULT (STDMETHODCALLTYPE IAccessible::*get)(VARIANT, BSTR*)) {
  return AskedOf<std::wstring>(control, [get](IAccessible& object, VARIANT self) {
    BSTR answer = nullptr;
    if (FAILED((object.*get)(self, &answer)) || answer == nullptr) return std::wstring();
    std::wstring text(answer, SysStringLen(answer));
    // The BSTR is copied with its own length, which keeps embedded characters, and is then freed,
    // because the caller owns the returned string.
    SysFreeString(answer);
    return text;
  });
}

// What a thread timer saw of the context menu it answered.
struct MenuSeen {
  // This is a global, because the timer callback is a plain function with no context pointer. Each
  // test resets it before arming the timer.
  int entries = 0;
  bool second_checked = false;
};
MenuSeen menu_seen;

// Once a context menu is open, notes its entries and picks the second one
// with the keys, as a user would.
void CALLBACK PickSecondEntry(HWND, UINT, UINT_PTR timer, DWORD) {
  HWND menu = nullptr;
  EnumWindows(
      [](HWND handle, LPARAM found) -> BOOL {
        wchar_t name[16] = {};
        GetClassNameW(handle, name, 16);
        if (std::wstring(name) != L"#32768" || !IsWindowVisible(handle)) return TRUE;
        *reinterpret_cast<HWND*>(found) = handle;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&menu));
  // The timer fires every period until the menu appears. While it is not yet up, the call does
  // nothing and the timer keeps running.
  if (menu == nullptr) return;
  // The timer is killed first, so a later tick cannot post the keys a second time into another
  // menu.
  KillTimer(nullptr, timer);
  const auto entries = reinterpret_cast<HMENU>(SendMessageW(menu, MN_GETHMENU, 0, 0));
  menu_seen = {GetMenuItemCount(entries),
               (GetMenuState(entries, 1, MF_BYPOSITION) & MF_CHECKED) != 0};
  // Nothing is highlighted when the menu opens, so the first Down reaches entry 0 and the second
  // Down reaches entry 1. Return then picks entry 1, as the test's chosen index of 1 shows.
  for (const WPARAM key : {VK_DOWN, VK_DOWN, VK_RETURN}) PostMessageW(menu, WM_KEYDOWN, key, 0);
}

class ToolkitTest : public testing::Test {
 protected:
  void SetUp() override {
    // Every test starts with this 300 by 200 main window. The window test checks the minimise box
    // set here.
    ASSERT_TRUE(toolkit_.OpenWindow(kWindow, {0, 0, 300, 200}, "Numbered",
                                    {.minimise_box = true, .owns_message_boxes = true}));
  }

  std::vector<ToolkitEvent> DrainEvents() {
    std::vector<ToolkitEvent> events;
    while (auto event = toolkit_.TakeEventIfAny()) events.push_back(*event);
    return events;
  }

  // Controls are referred to by their raw ids throughout. This turns such an id into the HWND for
  // direct Win32 checks.
  HWND Handle(int32_t control) { return ControlHandle(toolkit_, ControlId{control}); }

  // The ids 10 to 15 are created in this order. The Tab test relies on that order, and the tests
  // that follow rely on each id's kind and range: the track bar runs from 1 to 1000 and the spin
  // box from 0 to 23.
  void CreateOneOfEachKind() {
    toolkit_.CreateDropDownList(ControlId{10}, {0, 0, 100, 30});
    for (const char* entry : {"Alpha", "Beta", "Gamma"})
      toolkit_.AppendListEntry(ControlId{10}, entry);
    toolkit_.CreateTrackBar(ControlId{11}, {0, 30, 100, 30}, 1, 1000);
    toolkit_.CreateSpinBox(ControlId{12}, {0, 60, 100, 30}, 0, 23);
    toolkit_.CreatePushButton(ControlId{13}, {0, 90, 100, 30}, "Push");
    toolkit_.CreateStaticText(ControlId{14}, {100, 0, 100, 30}, "Static");
    toolkit_.CreateTextView(ControlId{15}, {100, 30, 100, 60});
  }

  // A timer of the window while a box is up runs `act` once the box is there.
  void WhenTheBoxIsUp(std::function<void(HWND box)> act) {
    // A 20 ms timer keeps events arriving while the modal box runs its own loop, which gives the
    // handler a chance to look for the box.
    toolkit_.AddTimer(kWindow, TimerId{1}, 20);
    toolkit_.HandleTimersWhileBoxIsUp([this, act](const ToolkitEvent& event) {
      timers_behind_box_.push_back(event);
      // Timers can fire before the box is visible, and again after acting. acted_ makes `act` run
      // exactly once, on the first tick that finds a box.
      if (HWND box = BoxUp(); box != nullptr && !acted_) {
        acted_ = true;
        act(box);
      }
    });
  }

  Toolkit toolkit_;
  // Every timer event delivered while a box was up, kept in order for the tests to inspect.
  std::vector<ToolkitEvent> timers_behind_box_;
  bool acted_ = false;
};

TEST_F(ToolkitTest, WindowHasTheInnerSizeAFixedFrameAndIsCentredOnTheWorkArea) {
  HWND window = WindowHandle(toolkit_, kWindow);
  ASSERT_NE(window, nullptr);
  EXPECT_TRUE(toolkit_.IsWindowShown(kWindow));
  RECT inner{};
  GetClientRect(window, &inner);
  EXPECT_EQ(inner.right, 300);
  EXPECT_EQ(inner.bottom, 200);
  EXPECT_EQ(toolkit_.InnerWidth(kWindow), 300);
  EXPECT_EQ(toolkit_.InnerHeight(kWindow), 200);
  EXPECT_EQ(TextOf(window), L"Numbered");
  const LONG_PTR style = GetWindowLongPtrW(window, GWL_STYLE);
  EXPECT_TRUE(style & WS_MINIMIZEBOX);
  EXPECT_FALSE(style & WS_MAXIMIZEBOX);
  EXPECT_FALSE(style & WS_THICKFRAME);
  EXPECT_TRUE(style & WS_SYSMENU);

  RECT frame{};
  RECT work{};
  GetWindowRect(window, &frame);
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  // The gaps left and right of the frame may differ by one pixel, because an odd leftover width
  // cannot be split evenly.
  EXPECT_LE(std::abs((frame.left - work.left) - (work.right - frame.right)), 1);
  EXPECT_LE(std::abs((frame.top - work.top) - (work.bottom - frame.bottom)), 1);

  ASSERT_TRUE(toolkit_.OpenWindow(kOtherWindow, {0, 0, 80, 60}, "Other", {}));
  // A window opened with default options gets no minimise box, unlike the fixture's window.
  EXPECT_FALSE(GetWindowLongPtrW(WindowHandle(toolkit_, kOtherWindow), GWL_STYLE) & WS_MINIMIZEBOX);
  // The id is still open, so opening it again fails instead of replacing the window.
  EXPECT_FALSE(toolkit_.OpenWindow(kWindow, {0, 0, 10, 10}, "Twice", {}));
}

TEST_F(ToolkitTest, WindowLargerThanTheScreenStaysAtZero) {
  ASSERT_TRUE(toolkit_.OpenWindow(kOtherWindow, {0, 0, 5000, 4000}, "Huge", {}));
  RECT frame{};
  GetWindowRect(WindowHandle(toolkit_, kOtherWindow), &frame);
  // Centring a frame wider than the work area would give a negative origin. These checks require
  // it to be held at zero instead.
  EXPECT_GE(frame.left, 0);
  EXPECT_GE(frame.top, 0);
}

TEST_F(ToolkitTest, HiddenWindowShowsOnlyWhenAskedAndHidesAgain) {
  ASSERT_TRUE(toolkit_.OpenWindow(kOtherWindow, {0, 0, 80, 60}, "Later", {.hidden = true}));
  EXPECT_TRUE(toolkit_.IsWindowOpen(kOtherWindow));
  EXPECT_FALSE(toolkit_.IsWindowShown(kOtherWindow));
  toolkit_.ShowWindow(kOtherWindow, true);
  EXPECT_TRUE(toolkit_.IsWindowShown(kOtherWindow));
  toolkit_.ShowWindow(kOtherWindow, false);
  EXPECT_FALSE(toolkit_.IsWindowShown(kOtherWindow));
  toolkit_.ShowFirstFrame(kWindow);
}

TEST_F(ToolkitTest, MinimisedWindowCountsAsShownAndComesBackWhenShown) {
  HWND window = WindowHandle(toolkit_, kWindow);
  ::ShowWindow(window, SW_MINIMIZE);
  ASSERT_TRUE(IsIconic(window));
  // An iconic window still counts as shown, and InnerWidth still gives the 300 it was opened with.
  EXPECT_TRUE(toolkit_.IsWindowShown(kWindow));
  EXPECT_EQ(toolkit_.InnerWidth(kWindow), 300);
  toolkit_.AskForAttention(kWindow);
  toolkit_.ShowWindow(kWindow, true);
  EXPECT_FALSE(IsIconic(window));
  EXPECT_TRUE(toolkit_.IsWindowShown(kWindow));
  // Neither the request for attention nor restoring the window may queue an event for the program.
  EXPECT_TRUE(DrainEvents().empty());
}

TEST_F(ToolkitTest, ProgramChangesReadBackAndRaiseNoEvents) {
  CreateOneOfEachKind();
  toolkit_.SetControlText(ControlId{10}, "Beta");
  // Matching is exact, including case, so "gamma" leaves the selection on "Beta", as the first
  // check below shows.
  toolkit_.SetControlText(ControlId{10}, "gamma");  // no entry has exactly this text
  toolkit_.SetControlValue(ControlId{11}, 640);
  toolkit_.SetControlValue(ControlId{12}, 7);
  toolkit_.SetControlText(ControlId{13}, "Pushed");
  toolkit_.SetControlText(ControlId{14}, "Still");
  // Each insertion goes in at the top, so inserting "first" last puts it before "second". The text
  // comes back with plain newline separators.
  toolkit_.InsertTextAtFirstLine(ControlId{15}, "second\r\nthird");
  toolkit_.InsertTextAtFirstLine(ControlId{15}, "first");

  EXPECT_EQ(toolkit_.ControlText(ControlId{10}), "Beta");
  EXPECT_EQ(toolkit_.ControlValue(ControlId{11}), 640);
  EXPECT_EQ(toolkit_.ControlValue(ControlId{12}), 7);
  EXPECT_EQ(toolkit_.ControlText(ControlId{12}), "7");
  EXPECT_EQ(toolkit_.ControlText(ControlId{13}), "Pushed");
  EXPECT_EQ(toolkit_.ControlText(ControlId{14}), "Still");
  EXPECT_EQ(toolkit_.ControlText(ControlId{15}), "first\nsecond\nthird");
  toolkit_.SetControlText(ControlId{12}, "12");
  // Text set on the spin box is read back as its value, so "12" gives 12 within its 0 to 23 range.
  EXPECT_EQ(toolkit_.ControlValue(ControlId{12}), 12);
  // Program changes must not look like user actions, so none of the calls above may queue an
  // event.
  EXPECT_TRUE(DrainEvents().empty());
}

TEST_F(ToolkitTest, ClosedDropDownListIsExactlyItsBoxHigh) {
  CreateOneOfEachKind();
  RECT closed{};
  GetWindowRect(Handle(10), &closed);
  // The closed box is the 30 pixels asked for. CB_GETMINVISIBLE shows that the open list is sized
  // for the three entries appended.
  EXPECT_EQ(closed.bottom - closed.top, 30);
  EXPECT_EQ(SendMessageW(Handle(10), CB_GETMINVISIBLE, 0, 0), 3);
}

TEST_F(ToolkitTest, TooltipsGiveTheDescriptionsAndTheTrackBarsPositionInWords) {
  CreateOneOfEachKind();
  HWND window = WindowHandle(toolkit_, kWindow);
  toolkit_.SetControlDescription(ControlId{13}, "Starts it");
  EXPECT_EQ(TooltipOf(window, Handle(13)), L"Starts it");
  toolkit_.SetControlDescription(ControlId{13}, "");
  // An empty description leaves nothing to show, and TooltipOf then reads "".
  EXPECT_EQ(TooltipOf(window, Handle(13)), L"");

  toolkit_.DescribeTrackBarPosition(
      ControlId{11}, [](int32_t position) { return std::to_string(position) + " of a thousand"; });
  toolkit_.SetControlValue(ControlId{11}, 250);
  EXPECT_EQ(TooltipOf(window, Handle(11)), L"250 of a thousand");
  // One Right step moves 250 to 251, and the tooltip must follow a position changed by the user as
  // well as one set by the program.
  PostMessageW(Handle(11), WM_KEYDOWN, VK_RIGHT, 0);
  DrainEvents();
  EXPECT_EQ(TooltipOf(window, Handle(11)), L"251 of a thousand");
}

TEST_F(ToolkitTest, EntryTooLongForTheClosedListIsGivenInFullByItsTooltip) {
  toolkit_.CreateDropDownList(ControlId{10}, {0, 0, 60, 30});
  const std::string long_entry = "An entry far too long for a list sixty pixels wide";
  for (const std::string& entry : {std::string("Mm"), long_entry})
    toolkit_.AppendListEntry(ControlId{10}, entry);
  toolkit_.SetControlDescription(ControlId{10}, "Sound");
  HWND window = WindowHandle(toolkit_, kWindow);
  toolkit_.SetControlText(ControlId{10}, "Mm");
  // "Mm" fits in 60 pixels, so the tooltip shows the description.
  EXPECT_EQ(TooltipOf(window, Handle(10)), L"Sound");
  toolkit_.SetControlText(ControlId{10}, long_entry);
  EXPECT_EQ(toolkit_.ControlText(ControlId{10}), long_entry);
  // The entry is plain ASCII, so widening it byte by byte gives the text expected from the
  // tooltip.
  EXPECT_EQ(TooltipOf(window, Handle(10)), std::wstring(long_entry.begin(), long_entry.end()));
  EXPECT_TRUE(DrainEvents().empty());
}

TEST_F(ToolkitTest, UserGesturesRaiseTheirControlsEvents) {
  CreateOneOfEachKind();
  struct Gesture {
    int32_t control;
    UINT message;
    WPARAM wparam;
  };
  const Gesture gestures[] = {
      {10, WM_KEYDOWN, VK_DOWN},   // the next entry of the closed list
      {11, WM_KEYDOWN, VK_RIGHT},  // a step of the track bar
      {12, WM_CHAR, '5'},          // a digit typed into the spin box
      {12, WM_KEYDOWN, VK_UP},     // a step up of the spin box's arrows
  };
  for (const Gesture& gesture : gestures) {
    // Each gesture is posted and drained on its own, so the first event of each drain belongs to
    // that gesture's control.
    PostMessageW(Handle(gesture.control), gesture.message, gesture.wparam, 0);
    const std::vector<ToolkitEvent> events = DrainEvents();
    ASSERT_FALSE(events.empty()) << "control " << gesture.control;
    EXPECT_EQ(events.front(), ControlEvent(gesture.control));
  }
  EXPECT_EQ(toolkit_.ControlText(ControlId{10}), "Alpha");
  // The list had no entry chosen, so one Down chooses Alpha. The track bar starts at its minimum
  // of 1, so one Right step gives 2.
  EXPECT_EQ(toolkit_.ControlValue(ControlId{11}), 2);
}

TEST_F(ToolkitTest, ClicksOnAButtonWaitingTogetherGiveOneEvent) {
  CreateOneOfEachKind();
  // BM_CLICK is sent, so the click is handled at once, while the posted Right step waits in the
  // message queue.
  SendMessageW(Handle(13), BM_CLICK, 0, 0);
  PostMessageW(Handle(11), WM_KEYDOWN, VK_RIGHT, 0);
  toolkit_.TakeEventIfAny();  // delivers the step, takes the click
  SendMessageW(Handle(13), BM_CLICK, 0, 0);
  SendMessageW(Handle(13), BM_CLICK, 0, 0);
  // The step comes first, and the two clicks sent while the earlier one waited yield one event for
  // button 13, not two.
  EXPECT_EQ(DrainEvents(), (std::vector{ControlEvent(11), ControlEvent(13)}));
}

TEST_F(ToolkitTest, ReturnOnAFocusedButtonClicksIt) {
  CreateOneOfEachKind();
  toolkit_.FocusControl(ControlId{13});
  PostMessageW(Handle(13), WM_KEYDOWN, VK_RETURN, 0);
  EXPECT_EQ(DrainEvents(), std::vector{ControlEvent(13)});
}

TEST_F(ToolkitTest, TabMovesTheFocusInCreationOrder) {
  CreateOneOfEachKind();
  toolkit_.FocusControl(ControlId{12});
  // The Tab goes to whatever has the focus, so the move is judged from focus to focus.
  PostMessageW(GetFocus(), WM_KEYDOWN, VK_TAB, 0);
  DrainEvents();
  // Control 13 was created right after 12, so it is next in the Tab order.
  EXPECT_EQ(GetFocus(), Handle(13));
  toolkit_.FocusControl(ControlId{15});
  PostMessageW(GetFocus(), WM_KEYDOWN, VK_TAB, 0);
  DrainEvents();
  // Control 15 was created last, and a Tab from it must still move the focus away.
  EXPECT_NE(GetFocus(), Handle(15));
}

TEST_F(ToolkitTest, PictureViewIsALinkForTheMouseAndTheKeys) {
  const std::vector<uint8_t> about = AssetFile("about.ico");
  ASSERT_TRUE(toolkit_.LoadPicture(PictureId{1}, about));
  toolkit_.CreateImageView(ControlId{20}, {10, 10, 1, 1}, PictureId{1});
  RECT box{};
  GetClientRect(Handle(20), &box);
  EXPECT_EQ(box.right, 210);
  // The 1 by 1 size passed is not kept: the view comes out 210 by 226.
  EXPECT_EQ(box.bottom, 226);
  int clicked = 0;
  toolkit_.BindLeftClick(ControlId{20}, [&clicked] { ++clicked; });
  EXPECT_TRUE(GetWindowLongPtrW(Handle(20), GWL_STYLE) & WS_TABSTOP);

  PostMessageW(Handle(20), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  PostMessageW(Handle(20), WM_LBUTTONUP, 0, MAKELPARAM(5, 5));
  EXPECT_EQ(DrainEvents(), std::vector{ControlEvent(20)});
  EXPECT_EQ(clicked, 1);
  // Pressed on the picture and released off it, it is no click.
  PostMessageW(Handle(20), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
  // x = 250 lies past the view's 210 pixel width, so the release lands off the picture.
  PostMessageW(Handle(20), WM_LBUTTONUP, 0, MAKELPARAM(250, 5));
  EXPECT_TRUE(DrainEvents().empty());
  EXPECT_EQ(clicked, 1);
  for (const WPARAM key : {VK_SPACE, VK_RETURN}) {
    PostMessageW(Handle(20), WM_KEYDOWN, key, 0);
    EXPECT_EQ(DrainEvents(), std::vector{ControlEvent(20)}) << key;
  }
  // One mouse click plus Space and Return make 3.
  EXPECT_EQ(clicked, 3);
}

TEST_F(ToolkitTest, CloseBoxQueuesACloseRequestAndTheWindowStays) {
  PostMessageW(WindowHandle(toolkit_, kWindow), WM_SYSCOMMAND, SC_CLOSE, 0);
  // The -1 is the value a close request carries. The close box only queues the request and leaves
  // closing to the program.
  EXPECT_EQ(toolkit_.WaitForEvent(), (ToolkitEvent{EventKind::kCloseRequest, kWindow, -1}));
  EXPECT_TRUE(toolkit_.IsWindowOpen(kWindow));
  EXPECT_TRUE(IsWindow(WindowHandle(toolkit_, kWindow)));
}

// A media key reaches the control with the focus as an app command, which the
// control hands up to its window, or the window itself: the four the program
// answers are queued as the window's media key events, and the window says it
// took them; any other is left to the system.
TEST_F(ToolkitTest, MediaKeysAreQueuedAndOtherAppCommandsAreNot) {
  toolkit_.CreatePushButton(ControlId{13}, {0, 0, 100, 30}, "Push");
  HWND window = WindowHandle(toolkit_, kWindow);
  const std::pair<int, std::optional<MediaKey>> kCommands[] = {
      {APPCOMMAND_MEDIA_PLAY_PAUSE, MediaKey::kPlayPause},
      {APPCOMMAND_MEDIA_PLAY, MediaKey::kPlay},
      {APPCOMMAND_MEDIA_PAUSE, MediaKey::kPause},
      {APPCOMMAND_MEDIA_STOP, MediaKey::kStop},
      {APPCOMMAND_VOLUME_UP, std::nullopt},
      {APPCOMMAND_MEDIA_NEXTTRACK, std::nullopt}};
  for (const auto& [command, key] : kCommands) {
    SCOPED_TRACE(command);
    // The command goes in the high word, with the flag showing it came from a key. Both the button
    // and the window receive the same lParam.
    const LPARAM pressed = MAKELPARAM(0, command | FAPPCOMMAND_KEY);
    std::vector<ToolkitEvent> expected;
    if (key) expected.push_back({EventKind::kMediaKey, kWindow, static_cast<int32_t>(*key)});
    SendMessageW(Handle(13), WM_APPCOMMAND, reinterpret_cast<WPARAM>(Handle(13)), pressed);
    EXPECT_EQ(DrainEvents(), expected) << "sent to the button";
    const LRESULT answer =
        SendMessageW(window, WM_APPCOMMAND, reinterpret_cast<WPARAM>(window), pressed);
    EXPECT_EQ(DrainEvents(), expected) << "sent to the window";
    if (key) {
      // Only the four handled commands must report TRUE. For the others the answer is not checked.
      EXPECT_EQ(answer, TRUE);
    }
  }
}

TEST_F(ToolkitTest, ClosingAWindowDestroysItAndDropsItsEvents) {
  ASSERT_TRUE(toolkit_.OpenWindow(kOtherWindow, {0, 0, 80, 60}, "Other", {}));
  toolkit_.CreatePushButton(ControlId{30}, {0, 0, 80, 30}, "Go");
  HWND other = WindowHandle(toolkit_, kOtherWindow);
  // The click queues an event for button 30, which closing the other window must drop along with
  // the window.
  SendMessageW(Handle(30), BM_CLICK, 0, 0);
  toolkit_.CloseWindow(kOtherWindow);
  EXPECT_FALSE(IsWindow(other));
  EXPECT_FALSE(toolkit_.IsWindowOpen(kOtherWindow));
  EXPECT_TRUE(DrainEvents().empty());
}

TEST_F(ToolkitTest, KeysOfTheKeyTable) {
  CreateOneOfEachKind();
  toolkit_.AddCloseShortcut(kWindow, "Escape", kWindow);
  toolkit_.SetButtonShortcut(ControlId{13}, "F1");
  int raised = 0;
  toolkit_.AddKeyHandler(kWindow, "Ctrl+Up", [&raised] { ++raised; });

  // The shortcut fires from a key pressed in another control, the spin box, and raises button 13's
  // own event.
  PostMessageW(Handle(12), WM_KEYDOWN, VK_F1, 0);
  EXPECT_EQ(DrainEvents(), std::vector{ControlEvent(13)});
  PostMessageW(Handle(10), WM_KEYDOWN, VK_ESCAPE, 0);
  EXPECT_EQ(DrainEvents(), (std::vector{ToolkitEvent{EventKind::kCloseRequest, kWindow, -1}}));

  // Up alone is the track bar's; with Ctrl held it is the window's.
  PostMessageW(Handle(11), WM_KEYDOWN, VK_UP, 0);
  DrainEvents();
  EXPECT_EQ(raised, 0);
  BYTE keys[256] = {};
  GetKeyboardState(keys);
  // The high bit marks the key as held in the thread's keyboard state, which is what the key
  // handling reads for Ctrl.
  keys[VK_CONTROL] = 0x80;
  SetKeyboardState(keys);
  PostMessageW(Handle(11), WM_KEYDOWN, VK_UP, 0);
  DrainEvents();
  keys[VK_CONTROL] = 0;
  // Ctrl is released again, so later steps and tests do not see it held.
  SetKeyboardState(keys);
  EXPECT_EQ(raised, 1);
}

TEST_F(ToolkitTest, ContextMenuOpensOnARightClickAndOnShiftF10) {
  CreateOneOfEachKind();
  std::vector<int32_t> chosen;
  toolkit_.SetContextMenu(
      ControlId{13},
      [] {
        return std::vector<MenuEntry>{{"One"}, {"Two", true}};
      },
      [&chosen](int32_t index) { chosen.push_back(index); });

  // The global is reset, so results from an earlier test cannot satisfy the checks below.
  menu_seen = {};
  // A thread timer with no window. Its ticks are dispatched by the menu's own loop, which blocks
  // inside DrainEvents until PickSecondEntry picks an entry.
  SetTimer(nullptr, 0, 20, PickSecondEntry);
  PostMessageW(Handle(13), WM_RBUTTONDOWN, MK_RBUTTON, MAKELPARAM(5, 5));
  PostMessageW(Handle(13), WM_RBUTTONUP, 0, MAKELPARAM(5, 5));
  DrainEvents();
  EXPECT_EQ(menu_seen.entries, 2);
  EXPECT_TRUE(menu_seen.second_checked);
  EXPECT_EQ(chosen, std::vector<int32_t>{1});

  // The first menu killed its timer, so the second menu needs a timer of its own.
  SetTimer(nullptr, 0, 20, PickSecondEntry);
  BYTE keys[256] = {};
  GetKeyboardState(keys);
  keys[VK_SHIFT] = 0x80;
  SetKeyboardState(keys);
  // Shift+F10 is pressed on the drop-down list while the menu belongs to control 13, and the
  // chosen index is recorded a second time.
  PostMessageW(Handle(10), WM_KEYDOWN, VK_F10, 0);
  DrainEvents();
  keys[VK_SHIFT] = 0;
  SetKeyboardState(keys);
  EXPECT_EQ(chosen, (std::vector<int32_t>{1, 1}));
  // Choosing from the menu reaches the program through the callback only, with no queued event.
  EXPECT_TRUE(DrainEvents().empty());
}

TEST_F(ToolkitTest, WheelTurnsAddUpToWholeNotches) {
  CreateOneOfEachKind();
  std::vector<int32_t> turned;
  toolkit_.BindWheel(ControlId{11}, [&turned](int32_t notches) { turned.push_back(notches); });
  const int before = toolkit_.ControlValue(ControlId{11});
  // With 120 to a notch: 60 gives nothing yet, the next 60 makes 120 and gives 1, -240 gives -2,
  // and 120 gives 1.
  for (const short delta : {60, 60, -240, 120}) {
    PostMessageW(Handle(11), WM_MOUSEWHEEL, MAKEWPARAM(0, delta), 0);
    DrainEvents();
  }
  EXPECT_EQ(turned, (std::vector<int32_t>{1, -2, 1}));
  EXPECT_EQ(toolkit_.ControlValue(ControlId{11}), before);  // the control took no turn itself
}

TEST_F(ToolkitTest, TimerEventsComeEachPeriod) {
  toolkit_.AddTimer(kWindow, TimerId{5}, 10);
  for (int i = 0; i < 3; ++i)
    EXPECT_EQ(toolkit_.WaitForEvent(), (ToolkitEvent{EventKind::kTimer, kWindow, 5}));
}

TEST_F(ToolkitTest, TimersGoOnBehindAMessageBoxAndACloseRequestDismissesIt) {
  WhenTheBoxIsUp([this](HWND) { toolkit_.RequestClose(kWindow); });
  // ShowMessageBox returns only once the box is gone, here dismissed by the close request from the
  // timer handler.
  toolkit_.ShowMessageBox("Notice", "Line one\r\nLine two");
  ASSERT_TRUE(acted_);
  ASSERT_FALSE(timers_behind_box_.empty());
  // The first event seen behind the box is timer 1 from WhenTheBoxIsUp.
  EXPECT_EQ(timers_behind_box_.front(), (ToolkitEvent{EventKind::kTimer, kWindow, 1}));
  // The close request waits in the queue, no timer event with it.
  std::optional<ToolkitEvent> first = toolkit_.TakeEventIfAny();
  ASSERT_TRUE(first);
  EXPECT_EQ(*first, (ToolkitEvent{EventKind::kCloseRequest, kWindow, -1}));
}

TEST_F(ToolkitTest, QuestionAnswersTheButtonPressed) {
  WhenTheBoxIsUp([](HWND box) {
    HWND later = ButtonOf(box, L"Later");
    ASSERT_NE(later, nullptr);
    // The click is posted rather than sent, so it is handled by the box's own loop after the
    // handler returns.
    PostMessageW(later, BM_CLICK, 0, 0);
  });
  const std::string_view buttons[] = {"Now", "Later", "Never"};
  // "Later" is at index 1 of the three buttons, and that index is the answer.
  EXPECT_EQ(toolkit_.AskQuestion("Question", "When?", buttons, 2), 1);
  EXPECT_TRUE(acted_);
}

TEST_F(ToolkitTest, QuestionDismissedByACloseRequestAnswersEscape) {
  WhenTheBoxIsUp([this](HWND) { toolkit_.RequestClose(kWindow); });
  const std::string_view buttons[] = {"Stay", "Leave"};
  // The 0 passed is the answer expected when a close request dismisses the question instead of a
  // button.
  EXPECT_EQ(toolkit_.AskQuestion("Question", "Leave?", buttons, 0), 0);
  EXPECT_TRUE(acted_);
}

TEST_F(ToolkitTest, PicturesDecodeFromTheProgramsIconFiles) {
  for (const char* name : {"play.ico", "playing.ico", "stop.ico", "about.ico", "lullbrook.ico"}) {
    // All five load into the same id, so each load replaces the one before it.
    EXPECT_TRUE(toolkit_.LoadPicture(PictureId{1}, AssetFile(name))) << name;
  }
  ASSERT_TRUE(toolkit_.LoadPicture(PictureId{2}, AssetFile("play.ico")));
  EXPECT_TRUE(toolkit_.AddDoubleSizePicture(PictureId{2}, AssetFile("play@2x.ico")));
  EXPECT_TRUE(toolkit_.AddDoubleSizePicture(PictureId{1}, AssetFile("about@2x.png")));
  // Id 9 was never loaded, so there is no picture to add a double size to.
  EXPECT_FALSE(toolkit_.AddDoubleSizePicture(PictureId{9}, AssetFile("play@2x.ico")));
  const std::vector<uint8_t> not_an_icon = {'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'c', 'o'};
  EXPECT_FALSE(toolkit_.LoadPicture(PictureId{3}, not_an_icon));
  EXPECT_FALSE(toolkit_.LoadPicture(PictureId{3}, AssetFile("about@2x.png")));
  // Both failed loads leave id 3 without a picture.
  EXPECT_FALSE(toolkit_.IsPictureLoaded(PictureId{3}));

  toolkit_.CreateImageButton(ControlId{40}, {0, 0, 82, 23}, PictureId{2});
  // The button has an icon image set, taken from picture 2.
  EXPECT_NE(SendMessageW(Handle(40), BM_GETIMAGE, IMAGE_ICON, 0), 0);
  EXPECT_TRUE(
      toolkit_.SetApplicationIcon(AssetFile("lullbrook.ico"), AssetFile("lullbrook@2x.ico")));
  EXPECT_NE(SendMessageW(WindowHandle(toolkit_, kWindow), WM_GETICON, ICON_BIG, 0), 0);
  // Bytes that are not an icon are refused, even with no double size file given.
  EXPECT_FALSE(toolkit_.SetApplicationIcon(not_an_icon));
}

TEST_F(ToolkitTest, FontsLoadByFaceAndPoints) {
  CreateOneOfEachKind();
  EXPECT_FALSE(toolkit_.LoadFont(FontId{1}, "", 12, false));
  // An unknown face still loads, so it must fall back to another font rather than fail. Only the
  // empty face is refused.
  ASSERT_TRUE(toolkit_.LoadFont(FontId{1}, "A face no machine has", 12, true));
  EXPECT_TRUE(toolkit_.IsFontLoaded(FontId{1}));
  toolkit_.SetControlFont(ControlId{14}, FontId{1});
  const auto font = reinterpret_cast<HFONT>(SendMessageW(Handle(14), WM_GETFONT, 0, 0));
  ASSERT_NE(font, nullptr);
  LOGFONTW described{};
  GetObjectW(font, sizeof(described), &described);
  HDC screen = GetDC(nullptr);
  // Twelve points converted at the screen's resolution, as a negative character height: at 96 dots
  // per inch, 12 * 96 / 72 = 16, so -16.
  EXPECT_EQ(described.lfHeight, -MulDiv(12, GetDeviceCaps(screen, LOGPIXELSY), 72));
  ReleaseDC(nullptr, screen);
  EXPECT_EQ(described.lfWeight, FW_BOLD);
  // The family sits in the upper four bits, so those are masked out and compared with FF_MODERN.
  EXPECT_EQ(described.lfPitchAndFamily & 0xF0, FF_MODERN);
}

TEST_F(ToolkitTest, NamesGoWhereScreenReadersLookForThem) {
  CreateOneOfEachKind();
  ASSERT_TRUE(toolkit_.LoadPicture(PictureId{1}, AssetFile("play.ico")));
  toolkit_.CreateImageButton(ControlId{40}, {0, 0, 82, 23}, PictureId{1});
  toolkit_.SetControlAccessibleName(ControlId{40}, "Play \u266a");
  // A button shows its name as its own text, which is where screen readers read it.
  EXPECT_EQ(TextOf(Handle(40)), L"Play \u266a");

  // The label before the control, hidden and out of the Tab order.
  for (const int32_t labelled : {10, 11, 12, 15}) {
    toolkit_.SetControlAccessibleName(ControlId{labelled}, "First");
    toolkit_.SetControlAccessibleName(ControlId{labelled}, "Volume");
    // The label is the window just before the control, so it is read out with the control.
    HWND label = GetWindow(Handle(labelled), GW_HWNDPREV);
    ASSERT_NE(label, nullptr) << labelled;
    // Naming twice leaves the label with the second name, so a later call replaces the earlier
    // text.
    EXPECT_EQ(TextOf(label), L"Volume") << labelled;
    EXPECT_FALSE(IsWindowVisible(label)) << labelled;
    EXPECT_FALSE(GetWindowLongPtrW(label, GWL_STYLE) & WS_TABSTOP) << labelled;
  }
  // The name of the text view went to its label and left its own text empty.
  EXPECT_EQ(toolkit_.ControlText(ControlId{15}), "");
}

TEST_F(ToolkitTest, ScreenReadersHearTheCheckedStateTheDescriptionAndTheTrackBarsWords) {
  CreateOneOfEachKind();
  ASSERT_TRUE(toolkit_.LoadPicture(PictureId{1}, AssetFile("play.ico")));
  toolkit_.CreateImageButton(ControlId{40}, {0, 0, 82, 23}, PictureId{1});
  for (const bool checked : {true, false, true}) {
    toolkit_.SetButtonChecked(ControlId{40}, checked);
    EXPECT_EQ(
        (AccessibleNumber(Handle(40), &IAccessible::get_accState) & STATE_SYSTEM_CHECKED) != 0,
        checked);
  }

  for (const int32_t described : {10, 11, 13, 40}) {
    toolkit_.SetControlDescription(ControlId{described}, "Starts ♪");
    EXPECT_EQ(AccessibleText(Handle(described), &IAccessible::get_accDescription), L"Starts ♪")
        << described;
  }

  toolkit_.DescribeTrackBarPosition(
      ControlId{11}, [](int32_t position) { return std::to_string(position) + " of a thousand"; });
  toolkit_.SetControlValue(ControlId{11}, 250);
  EXPECT_EQ(AccessibleText(Handle(11), &IAccessible::get_accValue), L"250 of a thousand");
  PostMessageW(Handle(11), WM_KEYDOWN, VK_RIGHT, 0);
  DrainEvents();
  // The value read by screen readers follows the user's step from 250 to 251, just as the tooltip
  // does.
  EXPECT_EQ(AccessibleText(Handle(11), &IAccessible::get_accValue), L"251 of a thousand");
}

TEST_F(ToolkitTest, ScreenReadersHearThePictureViewAsALinkTheyCanFollow) {
  ASSERT_TRUE(toolkit_.LoadPicture(PictureId{1}, AssetFile("about.ico")));
  toolkit_.CreateImageView(ControlId{20}, {10, 10, 1, 1}, PictureId{1});
  int clicked = 0;
  toolkit_.BindLeftClick(ControlId{20}, [&clicked] { ++clicked; });
  // The role, a nonempty default action and a working default action are what a reader needs to
  // offer the view as a link to follow.
  EXPECT_EQ(AccessibleNumber(Handle(20), &IAccessible::get_accRole), ROLE_SYSTEM_LINK);
  EXPECT_FALSE(AccessibleText(Handle(20), &IAccessible::get_accDefaultAction).empty());
  EXPECT_EQ(
      AskedOf<HRESULT>(Handle(20), [](IAccessible& object,
                                      VARIANT self) { return object.accDoDefaultAction(self); }),
      S_OK);
  // The reader's default action counts as one click and queues the view's event, just as a mouse
  // click does.
  EXPECT_EQ(clicked, 1);
  EXPECT_EQ(DrainEvents(), std::vector{ControlEvent(20)});
}

}  // namespace
}  // namespace lullbrook
