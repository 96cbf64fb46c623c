// The asynchronous task runtime: a fixed set of worker threads that run task
// commands, several at once, in no particular order. Tasks may block (SQLite,
// file copies); the pool is sized for that rather than for the core count alone.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace tavrun::shell {

class TaskPool {
 public:
  // `threads` 0 picks a size from the machine (at least 4).
  explicit TaskPool(std::size_t threads = 0);
  // Finishes the tasks already queued, then joins the workers.
  ~TaskPool();
  TaskPool(const TaskPool&) = delete;
  TaskPool& operator=(const TaskPool&) = delete;

  void spawn(std::function<void()> task);

  std::size_t size() const { return workers_.size(); }

 private:
  void work();

  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> queue_;
  bool stopping_ = false;
  std::vector<std::thread> workers_;
};

}  // namespace tavrun::shell
