/*
 * Lets a drop-down list draw its own entries. Each entry is measured at one font line plus a
 * little room above and below. It is drawn with its text ending in an ellipsis when too long, in
 * the system colours for selected, disabled or plain. ChosenEntryCutShort measures the chosen text
 * against the closed box's text area. EntryText serves both drawing and measuring.
 */
#include "ui/win32/list_entries.h"

namespace lullbrook {
namespace {

// The room left of an entry's text, as the system's own lists leave it.
constexpr LONG kTextMargin = 3;

std::wstring EntryText(HWND list, LRESULT index) {
  const LRESULT length = SendMessageW(list, CB_GETLBTEXTLEN, index, 0);
  // An index the list does not have gives empty text.
  if (length == CB_ERR) return {};
  std::wstring text(static_cast<size_t>(length), L'\0');
  SendMessageW(list, CB_GETLBTEXT, index, reinterpret_cast<LPARAM>(text.data()));
  return text;
}

}  // namespace

void MeasureListEntry(MEASUREITEMSTRUCT& entry, HFONT font) {
  HDC screen = GetDC(nullptr);
  HGDIOBJ old = SelectObject(screen, font);
  TEXTMETRICW metrics{};
  GetTextMetricsW(screen, &metrics);
  SelectObject(screen, old);
  ReleaseDC(nullptr, screen);
  entry.itemHeight = static_cast<UINT>(metrics.tmHeight + 4);
}

void DrawListEntry(const DRAWITEMSTRUCT& entry) {
  const bool selected = (entry.itemState & ODS_SELECTED) != 0;
  FillRect(entry.hDC, &entry.rcItem, GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
  // An itemID of -1 comes when nothing is chosen or the list is empty: only the background and
  // focus rectangle are drawn.
  if (entry.itemID != static_cast<UINT>(-1)) {
    const std::wstring text = EntryText(entry.hwndItem, entry.itemID);
    RECT room = entry.rcItem;
    room.left += kTextMargin;
    SetBkMode(entry.hDC, TRANSPARENT);
    const bool enabled = (entry.itemState & ODS_DISABLED) == 0;
    // Disabled wins over selected, so a disabled box never shows highlight text.
    SetTextColor(entry.hDC, GetSysColor(!enabled   ? COLOR_GRAYTEXT
                                        : selected ? COLOR_HIGHLIGHTTEXT
                                                   : COLOR_WINDOWTEXT));
    DrawTextW(entry.hDC, text.c_str(), static_cast<int>(text.size()), &room,
              DT_SINGLELINE | DT_VCENTER | DT_END_ELLIPSIS | DT_NOPREFIX);
  }
  // ODS_NOFOCUSRECT is set while keyboard cues are hidden.
  if ((entry.itemState & ODS_FOCUS) != 0 && (entry.itemState & ODS_NOFOCUSRECT) == 0)
    DrawFocusRect(entry.hDC, &entry.rcItem);
}

std::wstring ChosenEntryCutShort(HWND list) {
  COMBOBOXINFO parts{};
  parts.cbSize = sizeof(parts);
  const LRESULT chosen = SendMessageW(list, CB_GETCURSEL, 0, 0);
  if (chosen == CB_ERR || !GetComboBoxInfo(list, &parts)) return {};
  const std::wstring text = EntryText(list, chosen);
  HDC context = GetDC(list);
  HGDIOBJ old =
      SelectObject(context, reinterpret_cast<HFONT>(SendMessageW(list, WM_GETFONT, 0, 0)));
  SIZE size{};
  GetTextExtentPoint32W(context, text.c_str(), static_cast<int>(text.size()), &size);
  SelectObject(context, old);
  ReleaseDC(list, context);
  // A text area 120 wide leaves room 117: text 130 wide is returned, text 100 wide gives empty.
  const LONG room = parts.rcItem.right - parts.rcItem.left - kTextMargin;
  return size.cx > room ? text : std::wstring();
}

}  // namespace lullbrook
