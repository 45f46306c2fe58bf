// A queue other threads post work to; the frame loop runs it on the main thread once per frame.
#pragma once

#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace engine {

class TaskQueue {
 public:
  void Post(std::string what, std::function<void()> task) {
    std::lock_guard lock(mutex_);
    tasks_.push_back({std::move(what), std::move(task)});
  }
  // Runs what was posted before the call; work posted meanwhile waits for the next drain.
  void Drain();
  size_t pending() const {
    std::lock_guard lock(mutex_);
    return tasks_.size();
  }

 private:
  struct Task {
    std::string what;
    std::function<void()> fn;
  };
  mutable std::mutex mutex_;
  std::vector<Task> tasks_;
};

}  // namespace engine
