// Menus, shortcuts, keyboard focus and what screen readers are told.

#include <QAction>
#include <QKeySequence>
#include <QMenu>
#include <QPushButton>
#include <QShortcut>
#include <QWheelEvent>

#include "ui/qt/toolkit_state.h"
#include "ui/toolkit.h"

namespace lullbrook {
namespace {

QKeySequence KeysOf(std::string_view keys) {
  return QKeySequence::fromString(ToQString(keys), QKeySequence::PortableText);
}

// Takes the wheel's turns over the widget it watches, in whole notches.
class WheelNotches : public QObject {
 public:
  WheelNotches(QWidget* watched, std::function<void(int32_t)> turned)
      : QObject(watched), turned_(std::move(turned)) {
    watched->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() != QEvent::Wheel) return false;
    // Qt counts an eighth of a degree; a mouse's notch is 15 degrees.
    constexpr int kNotch = 120;
    const QPoint angle = static_cast<QWheelEvent*>(event)->angleDelta();
    turned_so_far_ += angle.y() != 0 ? angle.y() : angle.x();
    const int notches = turned_so_far_ / kNotch;
    turned_so_far_ -= notches * kNotch;
    if (notches != 0) turned_(notches);
    return true;
  }

 private:
  std::function<void(int32_t)> turned_;
  int turned_so_far_ = 0;
};

}  // namespace

void Toolkit::AddCloseShortcut(WindowId window, std::string_view keys, WindowId closes,
                               ShortcutReach reach) {
  QWidget* widget = state_->WindowWidget(window);
  if (widget == nullptr) return;
  auto* shortcut = new QShortcut(KeysOf(keys), widget);  // goes with its window
  if (reach == ShortcutReach::kEveryWindow) shortcut->setContext(Qt::ApplicationShortcut);
  QObject::connect(shortcut, &QShortcut::activated, [this, closes] { RequestClose(closes); });
}
void Toolkit::AddKeyHandler(WindowId window, std::string_view keys, std::function<void()> pressed) {
  QWidget* widget = state_->WindowWidget(window);
  if (widget == nullptr) return;
  auto* shortcut = new QShortcut(KeysOf(keys), widget);  // goes with its window
  QObject::connect(shortcut, &QShortcut::activated, widget, std::move(pressed));
}

void Toolkit::SetButtonShortcut(ControlId control, std::string_view keys) {
  auto* button = state_->Find<QPushButton>(control, kButtons);
  if (button == nullptr) return;
  // Clicked at once, as by the mouse; the button's own shortcut would animate
  // the press and click a tenth of a second later.
  auto* shortcut = new QShortcut(KeysOf(keys), button);  // goes with the button
  QObject::connect(shortcut, &QShortcut::activated, button, &QPushButton::click);
}

void Toolkit::FocusControl(ControlId control) {
  if (auto* widget = state_->Find<QWidget>(control, kAnyKind))
    widget->setFocus(Qt::OtherFocusReason);
}

void Toolkit::SetControlAccessibleName(ControlId control, std::string_view name) {
  const State::Control* found = state_->Named(control, kAnyKind);
  if (found == nullptr) return;
  QWidget* widget = found->widget;
  widget->setAccessibleName(ToQString(name));
  // On this desktop Qt speaks a drop-down list by its chosen entry and leaves
  // the name to a label beside it, which the lists do not have; the
  // description is spoken after the entry.
  if (found->kind == ControlKind::kDropDownList) widget->setAccessibleDescription(ToQString(name));
}

void Toolkit::SetControlDescription(ControlId control, std::string_view description) {
  QWidget* widget = state_->Find<QWidget>(control, kAnyKind);
  if (widget == nullptr) return;
  widget->setToolTip(ToQString(description));
  widget->setAccessibleDescription(ToQString(description));
}

void Toolkit::SetContextMenu(ControlId control, std::function<std::vector<MenuEntry>()> entries,
                             std::function<void(int32_t index)> chosen, MenuKeys keys) {
  QWidget* widget = state_->Find<QWidget>(control, kAnyKind);
  if (widget == nullptr) return;
  auto open = [widget, entries = std::move(entries), chosen = std::move(chosen)](QPoint at) {
    auto* menu = new QMenu(widget);
    menu->setAttribute(Qt::WA_DeleteOnClose);
    const std::vector<MenuEntry> listed = entries();
    for (int32_t index = 0; index < static_cast<int32_t>(listed.size()); ++index) {
      QAction* action = menu->addAction(ToQString(listed[index].text));
      action->setCheckable(listed[index].checked);
      action->setChecked(listed[index].checked);
      QObject::connect(action, &QAction::triggered, widget, [chosen, index] { chosen(index); });
    }
    menu->popup(widget->mapToGlobal(at));
  };
  widget->setContextMenuPolicy(Qt::CustomContextMenu);
  QObject::connect(widget, &QWidget::customContextMenuRequested, widget, open);
  if (keys == MenuKeys::kMouseOnly) return;
  for (const char* keys : {"Menu", "Shift+F10"}) {
    auto* shortcut = new QShortcut(KeysOf(keys), widget);  // goes with the control
    shortcut->setContext(Qt::WindowShortcut);
    QObject::connect(shortcut, &QShortcut::activated, widget,
                     [open, widget] { open(widget->rect().center()); });
  }
}

void Toolkit::BindWheel(ControlId control, std::function<void(int32_t notches)> turned) {
  if (auto* widget = state_->Find<QWidget>(control, kAnyKind)) {
    new WheelNotches(widget, std::move(turned));  // goes with the control
  }
}

void Toolkit::DescribeTrackBarPosition(ControlId control,
                                       std::function<std::string(int32_t position)> words) {
  if (auto* bar = state_->Find<TrackBar>(control, {ControlKind::kTrackBar})) {
    bar->Describe(std::move(words));
  }
}

}  // namespace lullbrook
