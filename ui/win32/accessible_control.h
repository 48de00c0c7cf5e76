// What a screen reader hears of a control beyond what the system's own
// accessibility of it says: a control given these facts answers the reader's
// request for its accessible object with the system's own, wrapped, whose
// state, role, description, value and default action the facts amend.

#ifndef LULLBROOK_UI_WIN32_ACCESSIBLE_CONTROL_H_
#define LULLBROOK_UI_WIN32_ACCESSIBLE_CONTROL_H_

#include <windows.h>

#include <functional>
#include <optional>
#include <string>

namespace lullbrook {

struct AccessibleFacts {
  // Set for a button that is checked or not, which its face alone shows.
  std::optional<bool> checked;
  // Empty: the system's own.
  std::wstring description;
  std::wstring value;
  // Set for a control heard as a link: what its click does.
  std::function<void()> follow;
};

// The facts of `control`, which from now on answers screen readers with them;
// they go with the window.
AccessibleFacts& AccessibleFactsOf(HWND control);

}  // namespace lullbrook

#endif  // LULLBROOK_UI_WIN32_ACCESSIBLE_CONTROL_H_
