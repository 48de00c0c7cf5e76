#pragma once

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

namespace lullbrook {

// How many pieces of background work were given up on while still running:
// each is a thread that may still be waiting on the sound system.
inline std::atomic<int32_t>& AbandonedBackgroundWork() {
  static std::atomic<int32_t> count = 0;
  return count;
}

// Work that may wait on the sound system for as long as the sound system
// likes, done on a thread of its own so that whoever asked for it waits no
// longer than they choose. Work given up on finishes (or hangs) on its own
// thread, and its result is discarded there.
template <typename T>
class BackgroundWork {
 public:
  explicit BackgroundWork(std::function<T()> work) : shared_(std::make_shared<Shared>()) {
    std::thread([shared = shared_, work = std::move(work)]() mutable {
      T result = work();
      const std::lock_guard lock(shared->mutex);
      shared->result = std::move(result);
      shared->done = true;
      shared->finished.notify_all();
    }).detach();
  }

  BackgroundWork(const BackgroundWork&) = delete;
  BackgroundWork& operator=(const BackgroundWork&) = delete;

  ~BackgroundWork() {
    if (!collected_ && !IsDone()) ++AbandonedBackgroundWork();
  }

  // Waits up to `bound` for the work to finish. Its result, once only; or
  // nothing while the work still runs.
  std::optional<T> Collect(std::chrono::milliseconds bound) {
    std::unique_lock lock(shared_->mutex);
    if (collected_ || !shared_->finished.wait_for(lock, bound, [&] { return shared_->done; })) {
      return std::nullopt;
    }
    collected_ = true;
    return std::move(shared_->result);
  }

 private:
  struct Shared {
    std::mutex mutex;
    std::condition_variable finished;
    bool done = false;
    std::optional<T> result;
  };

  bool IsDone() const {
    const std::lock_guard lock(shared_->mutex);
    return shared_->done;
  }

  std::shared_ptr<Shared> shared_;
  bool collected_ = false;
};

}  // namespace lullbrook
