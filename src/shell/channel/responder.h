// The one answer to one message. A responder may be copied and called from any
// thread; the first answer wins and later ones are dropped. If every copy is
// gone without an answer, the page is told so: no message is left hanging.
#pragma once

#include <atomic>
#include <functional>
#include <memory>

#include "shell/channel/command.h"

namespace tavrun::shell {

class Responder {
 public:
  using Sink = std::function<void(CommandResult)>;

  explicit Responder(Sink sink) : state_(std::make_shared<State>(std::move(sink))) {}

  // Delivers `result` through the sink, on the calling thread. Only the first
  // call of all copies delivers.
  void operator()(CommandResult result) const {
    if (state_->answered.exchange(true)) return;
    state_->sink(std::move(result));
  }

  bool answered() const { return state_->answered.load(); }

 private:
  struct State {
    explicit State(Sink s) : sink(std::move(s)) {}
    ~State() {
      if (!answered.exchange(true)) sink(CommandResult::failure(FailureCode::no_answer, "the command ended without an answer"));
    }
    State(const State&) = delete;
    State& operator=(const State&) = delete;
    Sink sink;
    std::atomic<bool> answered{false};
  };
  std::shared_ptr<State> state_;
};

}  // namespace tavrun::shell
