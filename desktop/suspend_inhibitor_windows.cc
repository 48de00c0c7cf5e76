#include <windows.h>

#include "desktop/suspend_inhibitor.h"

namespace lullbrook {

// Windows keeps the block for the thread that asked for it, with no reason
// and no name: the program's one thread holds it while it wants it.
class SuspendInhibitor::State {
 public:
  ~State() { Want(false); }

  void Want(bool awake) {
    if (awake == held_) return;
    SetThreadExecutionState(awake ? ES_CONTINUOUS | ES_SYSTEM_REQUIRED : ES_CONTINUOUS);
    held_ = awake;
  }

 private:
  bool held_ = false;
};

SuspendInhibitor::SuspendInhibitor(std::string_view) : state_(std::make_unique<State>()) {}

SuspendInhibitor::~SuspendInhibitor() = default;

void SuspendInhibitor::Want(std::string_view why) { state_->Want(!why.empty()); }

}  // namespace lullbrook
