#pragma once

#include <chrono>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>

namespace lullbrook {

// Work that may wait on the sound system for as long as the sound system
// likes, done on a thread of its own so that whoever asked for it waits no
// longer than they choose. Work given up on finishes (or hangs) on its own
// thread, and its result is discarded there.
template <typename T>
class BackgroundWork {
 public:
  // Work for which no thread can be had is never done: its result is nothing.
  explicit BackgroundWork(std::function<T()> work) : shared_(std::make_shared<Shared>()) {
    try {
      std::thread([shared = shared_, work = std::move(work)]() mutable {
        T result = work();
        const std::lock_guard lock(shared->mutex);
        shared->result = std::move(result);
        shared->done = true;
        shared->finished.notify_all();
      }).detach();
    } catch (const std::system_error&) {
      collected_ = true;
    }
  }

  BackgroundWork(const BackgroundWork&) = delete;
  BackgroundWork& operator=(const BackgroundWork&) = delete;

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

  std::shared_ptr<Shared> shared_;
  bool collected_ = false;
};

}  // namespace lullbrook
