// The completion of an asynchronous SDK call as its caller sees it: none, running, or done.
#pragma once

#include <memory>

#include "engine/routine/routine.h"

namespace engine {

// Main-thread only. Copies share one state; a default-made task is "none" (nothing was started).
// A routine may `co_await` it: it goes on in the update phase after the task is done.
class AsyncTask {
 public:
  AsyncTask() = default;
  static AsyncTask Begin() {
    AsyncTask t;
    t.state_ = std::make_shared<State>();
    return t;
  }

  bool valid() const { return state_ != nullptr; }
  bool done() const { return state_ && state_->done; }
  void Finish() const {
    if (state_) state_->done = true;
  }

  bool await_ready() const { return !valid() || done(); }
  void await_suspend(Routine::Handle h) const {
    WaitUntil wait([s = state_] { return s->done; });
    wait.await_suspend(h);
  }
  void await_resume() const {}

 private:
  struct State {
    bool done = false;
  };
  std::shared_ptr<State> state_;
};

}  // namespace engine
