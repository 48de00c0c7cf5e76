// The event pump: timers, the message box, and taking events from the queue
// while Qt delivers what the system has ready.

#include <QCoreApplication>
#include <QEventLoop>
#include <QGuiApplication>
#include <QMessageBox>
#include <QPushButton>
#include <QTimer>
#include <algorithm>
#include <cassert>
#include <vector>

#include "ui/qt/title_bar.h"
#include "ui/qt/toolkit_state.h"
#include "ui/toolkit.h"

namespace lullbrook {

void Toolkit::AddTimer(WindowId window, TimerId timer, int32_t period_ms) {
  QWidget* owner = state_->WindowWidget(window);
  if (owner == nullptr) return;
  auto* clock = new QTimer(owner);  // stops and goes with its window
  QObject::connect(clock, &QTimer::timeout, [this, window, timer] {
    state_->Raise({EventKind::kTimer, window, timer.value});
  });
  clock->start(period_ms);
}

namespace {

// Shows `box` until it is answered, as the box that is up, with a title bar
// of the program's own where its windows have one.
void RunBox(QMessageBox& box, QMessageBox*& box_up) {
  box.setTextFormat(Qt::PlainText);
  if (DrawsOwnTitleBars()) new TitleBar(&box, false);
  QMessageBox* const outer = std::exchange(box_up, &box);
  box.exec();
  box_up = outer;
}

}  // namespace

void Toolkit::ShowMessageBox(std::string_view title, std::string_view text) {
  QMessageBox box(QMessageBox::NoIcon, ToQString(title), WithPlainLineBreaks(text), QMessageBox::Ok,
                  state_->box_owner ? state_->WindowWidget(*state_->box_owner) : nullptr);
  RunBox(box, state_->box_up);
}

int32_t Toolkit::AskQuestion(std::string_view title, std::string_view text,
                             std::span<const std::string_view> buttons, int32_t escape) {
  assert(escape >= 0 && static_cast<size_t>(escape) < buttons.size());
  QMessageBox box(QMessageBox::Question, ToQString(title), WithPlainLineBreaks(text),
                  QMessageBox::NoButton,
                  state_->box_owner ? state_->WindowWidget(*state_->box_owner) : nullptr);
  std::vector<QPushButton*> pressable;
  for (const std::string_view button : buttons)
    pressable.push_back(box.addButton(ToQString(button), QMessageBox::ActionRole));
  box.setDefaultButton(pressable.front());
  box.setEscapeButton(pressable[static_cast<size_t>(escape)]);
  RunBox(box, state_->box_up);
  // Dismissed by RequestClose, no button is pressed.
  const auto pressed = std::find(pressable.begin(), pressable.end(), box.clickedButton());
  return pressed == pressable.end() ? escape : static_cast<int32_t>(pressed - pressable.begin());
}

void Toolkit::HandleTimersWhileBoxIsUp(std::function<void(const ToolkitEvent&)> handler) {
  state_->timer_handler_while_box_up = std::move(handler);
}

namespace {

// How long a window's first frame is waited for at most: a window that is not
// shown (minimised, on another workspace) paints nothing.
constexpr int kFirstFrameBoundMs = 1000;

// Ends `loop` once the widget has painted and what it painted has been handed
// to the screen, which Qt does right after the painting.
class FirstPaint : public QObject {
 public:
  FirstPaint(QWidget* widget, QEventLoop* loop) : QObject(widget), loop_(loop) {
    widget->installEventFilter(this);
  }

 protected:
  bool eventFilter(QObject*, QEvent* event) override {
    if (event->type() == QEvent::Paint) QTimer::singleShot(0, loop_, &QEventLoop::quit);
    return false;
  }

 private:
  QEventLoop* loop_;
};

}  // namespace

void Toolkit::ShowFirstFrame(WindowId window) {
  QWidget* widget = state_->WindowWidget(window);
  if (widget == nullptr) return;
  QEventLoop loop;
  const FirstPaint painted(widget, &loop);
  QTimer::singleShot(kFirstFrameBoundMs, &loop, &QEventLoop::quit);
  widget->update();
  loop.exec(QEventLoop::ExcludeUserInputEvents);
  // The frame may still wait in the connection to the display server, which
  // is flushed only when the program next waits for events; it is sent, and
  // taken, now.
  QGuiApplication::sync();
}

ToolkitEvent Toolkit::WaitForEvent() {
  // What arrived during the last handler is delivered first, even when events
  // are already waiting: the windows repaint, timers tick and new presses are
  // merged between two handlers, so a burst of clicks never holds the window.
  QCoreApplication::processEvents();
  while (state_->queue.IsEmpty()) {
    QEventLoop loop;
    state_->waiting = &loop;
    loop.exec();
    state_->waiting = nullptr;
  }
  return *state_->queue.Take();
}

std::optional<ToolkitEvent> Toolkit::TakeEventIfAny() {
  QCoreApplication::processEvents();
  return state_->queue.Take();
}

}  // namespace lullbrook
