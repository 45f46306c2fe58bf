/*
 * Runs posted jobs one at a time, in posting order, on a single thread. The queue and both flags
 * sit behind one mutex; wake_ tells the thread about work or stopping, and settled_ tells waiting
 * callers that the queue has drained. Destruction still runs everything queued before it joins.
 */
#include "engine/sdk/worker.h"

#include <exception>
#include <string>

#include "engine/core/log.h"

namespace engine {

Worker::Worker() : thread_([this] { Run(); }) {}

Worker::~Worker() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

void Worker::Post(std::function<void()> job) {
  {
    std::lock_guard lock(mutex_);
    jobs_.push_back(std::move(job));
  }
  wake_.notify_one();
}

// Must not be called from a job: busy_ stays true while that job runs, so the wait could never
// end.
void Worker::Settle() {
  std::unique_lock lock(mutex_);
  settled_.wait(lock, [this] { return jobs_.empty() && !busy_; });
}

bool Worker::idle() const {
  std::lock_guard lock(mutex_);
  return jobs_.empty() && !busy_;
}

void Worker::Run() {
  std::unique_lock lock(mutex_);
  for (;;) {
    wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
    if (jobs_.empty()) return;  // stopping, and nothing left to do
    auto job = std::move(jobs_.front());
    jobs_.pop_front();
    // Set under the same lock as the pop, so no caller sees an empty queue and takes a job still
    // to run as finished.
    busy_ = true;
    lock.unlock();
    // A job that throws must not take the thread (and the program) with it.
    try {
      job();
    } catch (const std::exception& e) {
      LogError(std::string("exception caught at an SDK worker job: ") + e.what());
    } catch (...) {
      LogError("exception caught at an SDK worker job: unknown exception");
    }
    lock.lock();
    busy_ = false;
    if (jobs_.empty()) settled_.notify_all();
  }
}

}  // namespace engine
