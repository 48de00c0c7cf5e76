#pragma once

// A drop-down list draws its entries itself, so that one too long for the
// closed box ends in "…" there rather than being cut off.

#include <windows.h>

#include <string>

namespace lullbrook {

// Each entry as high as a line of `font`, with a little room above and below.
void MeasureListEntry(MEASUREITEMSTRUCT& entry, HFONT font);
void DrawListEntry(const DRAWITEMSTRUCT& entry);
// The chosen entry, when the closed box shows it cut short; nothing else.
std::wstring ChosenEntryCutShort(HWND list);

}  // namespace lullbrook
