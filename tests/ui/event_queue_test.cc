/*
 * Checks how EventQueue merges and removes ToolkitEvents. Push merges an event only with an
 * identical one that waits last. Media key presses always stay separate. PushPress removes an
 * identical press waiting anywhere and puts the new one last. DropWindow forgets only one window's
 * events. Events are compared by kind, window and number, so a difference in any one of the three
 * keeps two events apart.
 */
#include "ui/event_queue.h"

#include <gtest/gtest.h>

#include <vector>

namespace lullbrook {
namespace {

// The second field is the window and the third the control, timer or key number; all are in window
// 0 except the two of window 1, which the DropWindow test removes.
constexpr ToolkitEvent kSlider{EventKind::kControl, 0, 45};
constexpr ToolkitEvent kButton{EventKind::kControl, 0, 30};
constexpr ToolkitEvent kTick{EventKind::kTimer, 0, 12};
constexpr ToolkitEvent kHelpClose{EventKind::kCloseRequest, 1, -1};
constexpr ToolkitEvent kHelpClick{EventKind::kControl, 1, 23};
// A media key event carries the key itself as its number.
constexpr ToolkitEvent kPlayPause{EventKind::kMediaKey, 0,
                                  static_cast<int32_t>(MediaKey::kPlayPause)};

std::vector<ToolkitEvent> TakeAll(EventQueue& queue) {
  // Take gives an empty optional once nothing waits, which ends the loop.
  std::vector<ToolkitEvent> taken;
  while (auto event = queue.Take()) taken.push_back(*event);
  return taken;
}

TEST(EventQueueTest, MergesOnlyAnEventIdenticalToTheLastWaiting) {
  struct Case {
    const char* name;
    std::vector<ToolkitEvent> pushed;
    std::vector<ToolkitEvent> taken;
  };
  // Merging only looks at the last waiting event. In "not merged across another", the second
  // kSlider is compared with kButton alone, so all three stay. Two kPlayPause presses stay two
  // although identical and adjacent.
  const Case cases[] = {
      {"a drag's steps become one", {kSlider, kSlider, kSlider}, {kSlider}},
      {"order is kept", {kButton, kSlider, kTick}, {kButton, kSlider, kTick}},
      {"not merged across another", {kSlider, kButton, kSlider}, {kSlider, kButton, kSlider}},
      {"same number, other kind",
       {kTick, {EventKind::kControl, 0, 12}},
       {kTick, {EventKind::kControl, 0, 12}}},
      {"same number, other window",
       {kButton, {EventKind::kControl, 1, 30}},
       {kButton, {EventKind::kControl, 1, 30}}},
      {"every media key press counts", {kPlayPause, kPlayPause}, {kPlayPause, kPlayPause}},
  };
  for (const Case& c : cases) {
    EventQueue queue;
    for (const ToolkitEvent& event : c.pushed) queue.Push(event);
    EXPECT_EQ(TakeAll(queue), c.taken) << c.name;
    // Every case must leave nothing behind once TakeAll has run.
    EXPECT_TRUE(queue.IsEmpty()) << c.name;
  }
}

TEST(EventQueueTest, AnEventTakenIsNoLongerMergedWith) {
  EventQueue queue;
  // Taking the only event empties the queue, so the second kButton has nothing waiting to merge
  // with.
  queue.Push(kButton);
  ASSERT_EQ(queue.Take(), kButton);
  queue.Push(kButton);
  EXPECT_EQ(TakeAll(queue), std::vector<ToolkitEvent>{kButton});
}

TEST(EventQueueTest, APressReplacesTheSamePressWaitingAnywhereAndGoesLast) {
  constexpr ToolkitEvent kStop{EventKind::kControl, 0, 35};
  constexpr ToolkitEvent kOtherPlay{EventKind::kControl, 0, 31};
  struct Case {
    const char* name;
    std::vector<ToolkitEvent> waiting;  // pushed with Push
    std::vector<ToolkitEvent> presses;  // then pushed with PushPress
    std::vector<ToolkitEvent> taken;
  };
  // Each press removes its earlier copy and then goes last. For the burst B, O, B, O, B the queue
  // becomes B; B,O; O,B; B,O; O,B, leaving {kOtherPlay, kButton}. In the same way play, stop, play
  // leaves stop then play.
  const Case cases[] = {
      {"a burst on one button is one press", {}, {kButton, kButton, kButton}, {kButton}},
      {"a burst on two buttons in turn is two presses",
       {},
       {kButton, kOtherPlay, kButton, kOtherPlay, kButton},
       {kOtherPlay, kButton}},
      {"play, stop, play ends playing", {}, {kButton, kStop, kButton}, {kStop, kButton}},
      {"gestures before the newest press stay before it",
       {kTick, kSlider},
       {kButton},
       {kTick, kSlider, kButton}},
      {"other events are left alone", {kButton, kTick}, {kOtherPlay}, {kButton, kTick, kOtherPlay}},
      {"same number, other window",
       {},
       {kButton, {EventKind::kControl, 1, 30}},
       {kButton, {EventKind::kControl, 1, 30}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EventQueue queue;
    // Events pushed with Push are already waiting, so PushPress is checked against events it did
    // not queue itself.
    for (const ToolkitEvent& event : c.waiting) queue.Push(event);
    for (const ToolkitEvent& event : c.presses) queue.PushPress(event);
    EXPECT_EQ(TakeAll(queue), c.taken);
  }
}

TEST(EventQueueTest, DroppingAWindowForgetsOnlyItsEvents) {
  EventQueue queue;
  for (const ToolkitEvent& event : {kHelpClick, kSlider, kHelpClose, kTick}) queue.Push(event);
  // Removes kHelpClick and kHelpClose from their places and keeps the order of the rest.
  queue.DropWindow(WindowId{1});
  EXPECT_EQ(TakeAll(queue), (std::vector<ToolkitEvent>{kSlider, kTick}));
}

}  // namespace
}  // namespace lullbrook
