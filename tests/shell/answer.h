// Collects the answer of one message, from whatever thread it comes, for the
// tests that dispatch commands.
#pragma once

#include <chrono>
#include <condition_variable>
#include <mutex>
#include <optional>

#include "shell/channel/command.h"
#include "shell/channel/responder.h"

namespace tavrun::testing {

class Answer {
 public:
  shell::Responder responder() {
    return shell::Responder([this](shell::CommandResult result) {
      std::lock_guard lock(mutex_);
      result_.emplace(std::move(result));
      done_.notify_all();
    });
  }
  bool answered() {
    std::lock_guard lock(mutex_);
    return result_.has_value();
  }
  // The answer, or a failure "no answer" after ten seconds without one.
  shell::CommandResult wait() {
    std::unique_lock lock(mutex_);
    done_.wait_for(lock, std::chrono::seconds(10), [this] { return result_.has_value(); });
    if (!result_) return shell::CommandResult::failure(shell::FailureCode::no_answer, "no answer");
    return *result_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable done_;
  std::optional<shell::CommandResult> result_;
};

}  // namespace tavrun::testing
