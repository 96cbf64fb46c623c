/*
 * Runs queued tasks on worker threads that share one queue under one mutex.
 */
#include "shell/channel/task_pool.h"

#include <algorithm>

namespace tavrun::shell {

TaskPool::TaskPool(std::size_t threads) {
  // hardware_concurrency may answer 0, which becomes 4; 8 stays 8 and 32 becomes 16.
  if (threads == 0) threads = std::clamp<std::size_t>(std::thread::hardware_concurrency(), 4, 16);
  workers_.reserve(threads);
  for (std::size_t i = 0; i < threads; ++i) workers_.emplace_back([this] { work(); });
}

TaskPool::~TaskPool() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  for (auto& worker : workers_) worker.join();
}

void TaskPool::spawn(std::function<void()> task) {
  {
    std::lock_guard lock(mutex_);
    queue_.push_back(std::move(task));
  }
  wake_.notify_one();
}

void TaskPool::work() {
  for (;;) {
    std::function<void()> task;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !queue_.empty(); });
      // An empty queue here means stopping, so tasks still queued run before the workers leave.
      if (queue_.empty()) return;
      task = std::move(queue_.front());
      queue_.pop_front();
    }
    // Run without the lock, so tasks can overlap and may call spawn themselves.
    task();
  }
}

}  // namespace tavrun::shell
