#pragma once

// The Qt back end's own state behind Toolkit, shared by the files that
// implement its operations: windows and controls, the event pump, and menus,
// shortcuts and accessibility. Nothing outside ui/qt/ includes it.

#include <QEventLoop>
#include <QFont>
#include <QMessageBox>
#include <QString>
#include <QWidget>
#include <algorithm>
#include <cassert>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string_view>
#include <utility>
#include <vector>

#include "ui/control_events.h"
#include "ui/control_kind.h"
#include "ui/event_queue.h"
#include "ui/qt/gesture_filter.h"
#include "ui/qt/picture.h"
#include "ui/qt/widgets.h"
#include "ui/toolkit.h"

namespace lullbrook {

inline QString ToQString(std::string_view text) {
  return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// Qt's plain-text widgets break lines at LF; a CR left before it would show.
inline QString WithPlainLineBreaks(std::string_view text) {
  return ToQString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

// The kinds that show a text.
constexpr ControlKinds kTextKinds = {ControlKind::kDropDownList, ControlKind::kSpinBox,
                                     ControlKind::kImageButton,  ControlKind::kPushButton,
                                     ControlKind::kTextView,     ControlKind::kStaticText};

class Toolkit::State {
 public:
  struct Control {
    QWidget* widget;  // owned by its window
    WindowId window;
    ControlKind kind;
  };

  State() : filter([this](QObject* window) { OnCloseRequest(window); }) {}

  void Raise(const ToolkitEvent& event) {
    if (box_up != nullptr && event.kind == EventKind::kTimer && timer_handler_while_box_up) {
      timer_handler_while_box_up(event);
      return;
    }
    queue.Push(event);
    StopWaiting();
  }

  void StopWaiting() {
    if (waiting != nullptr) waiting->quit();
  }

  std::optional<ToolkitEvent> ControlEventOf(ControlId control) const {
    return ControlEventIn(controls, control);
  }

  void RaiseControlEvent(ControlId control) {
    if (auto event = ControlEventOf(control)) Raise(*event);
  }

  void RaisePress(ControlId control) {
    if (auto event = ControlEventOf(control)) {
      queue.PushPress(*event);
      StopWaiting();
    }
  }

  void OnCloseRequest(QObject* window) {
    for (const auto& [number, widget] : windows) {
      if (widget.get() == window) Raise({EventKind::kCloseRequest, number, -1});
    }
  }

  // A picture view's click, or its keys or action: its event, then its handler.
  void Activate(ControlId control) {
    ActivateControl(controls, click_handlers, control,
                    [this](const ToolkitEvent& event) { Raise(event); });
  }

  // The window controls go into: the one opened last that is still open.
  Window* CurrentWindow(WindowId* number) {
    for (auto it = open_order.rbegin(); it != open_order.rend(); ++it) {
      auto found = windows.find(*it);
      if (found != windows.end()) {
        *number = *it;
        return found->second.get();
      }
    }
    return nullptr;
  }

  template <typename Widget, typename... Args>
  Widget* Place(ControlId control, ControlKind kind, Box box, Args&&... args) {
    WindowId window{-1};
    Window* parent = CurrentWindow(&window);
    if (parent == nullptr || controls.contains(control)) return nullptr;
    auto* widget = new Widget(std::forward<Args>(args)..., parent->Room());
    widget->setGeometry(box.x, box.y, box.width, box.height);
    widget->show();
    controls[control] = Control{widget, window, kind};
    return widget;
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

  // The widget of `control`, when it is of one of `kinds`, as Named says.
  template <typename Widget>
  Widget* Find(ControlId control, ControlKinds kinds) const {
    const Control* found = Named(control, kinds);
    return found == nullptr ? nullptr : static_cast<Widget*>(found->widget);
  }

  Window* WindowWidget(WindowId window) const {
    auto found = windows.find(window);
    return found == windows.end() ? nullptr : found->second.get();
  }

  QWidget* ControlWidget(ControlId control) const {
    auto found = controls.find(control);
    return found == controls.end() ? nullptr : found->second.widget;
  }

  const lullbrook::Picture* FindPicture(PictureId picture) const {
    auto found = pictures.find(picture);
    return found == pictures.end() ? nullptr : &found->second;
  }

  std::map<WindowId, std::unique_ptr<Window>> windows;
  std::vector<WindowId> open_order;
  // The window that owns message boxes, when one was opened to.
  std::optional<WindowId> box_owner;
  std::map<ControlId, Control> controls;
  std::map<ControlId, std::function<void()>> click_handlers;
  std::map<FontId, QFont> fonts;
  std::map<PictureId, lullbrook::Picture> pictures;
  EventQueue queue;
  QEventLoop* waiting = nullptr;
  QMessageBox* box_up = nullptr;
  std::function<void(const ToolkitEvent&)> timer_handler_while_box_up;
  GestureFilter filter;
};

}  // namespace lullbrook
