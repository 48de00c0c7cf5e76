#pragma once

#include <cstdint>
#include <memory>
#include <string_view>

namespace lullbrook {

// Keeps the computer from suspending by itself while the program needs it
// awake. The screen may still blank and lock: only suspend is blocked.
//
// Asks the desktop portal (org.freedesktop.portal.Inhibit, on the session bus)
// first, and logind (org.freedesktop.login1.Manager.Inhibit, "sleep" in
// "block" mode, on the system bus) where no portal answers. Every call is
// asynchronous with a short timeout and its answer arrives through the Qt
// event loop, so a bus that is missing or hung never holds the window; when
// neither answers, the computer is simply not kept awake.
//
// On Windows the block is the system's own (SetThreadExecutionState, the
// system required), needs no bus, and holds at once.
class SuspendInhibitor {
 public:
  // `who` is the program's name as the desktop lists it with the block.
  explicit SuspendInhibitor(std::string_view who);
  ~SuspendInhibitor();  // lets go of any block held
  SuspendInhibitor(const SuspendInhibitor&) = delete;
  SuspendInhibitor& operator=(const SuspendInhibitor&) = delete;

  // Blocks suspend, giving `why` as the reason ("Playing sounds"); an empty
  // reason lets go. A new reason replaces the block held with a new one.
  // Returns at once.
  void Want(std::string_view why);

 private:
  class State;
  std::unique_ptr<State> state_;
};

// Whether the block goes through the desktop's buses, so that a program
// without them (Buses::kNone) has none.
#ifdef _WIN32
inline constexpr bool kSuspendBlockNeedsBuses = false;
#else
inline constexpr bool kSuspendBlockNeedsBuses = true;
#endif

}  // namespace lullbrook
