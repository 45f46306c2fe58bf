/*
 * Runs coroutines from the frame loop, one shared record per routine. Starting a routine runs it
 * at once up to its first wait; each await notes in the record what it waits for, and after the
 * suspension the record is queued for that point of the frame. A routine that ends, by returning,
 * throwing or being stopped, is torn down in one place, which also resumes the routines awaiting
 * it.
 */
#include "engine/routine/routine.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/routine/scheduler.h"
#include "engine/scene/world.h"

namespace engine {

Routine& Routine::operator=(Routine&& other) noexcept {
  if (this != &other) {
    // Still holding a handle means it was never released to a scheduler, so its frame is freed
    // here.
    if (handle_) handle_.destroy();
    handle_ = std::exchange(other.handle_, {});
  }
  return *this;
}

Routine::~Routine() {
  if (handle_) handle_.destroy();
}

namespace {
RoutineState& StateOf(Routine::Handle h) { return *h.promise().state; }
}  // namespace

void RoutineHandle::await_suspend(Routine::Handle h) const {
  auto other = state_.lock();
  // The lock succeeds because await_ready has just found the routine running.
  RoutineState& self = StateOf(h);
  self.wait = WaitKind::Routine;
  // The scheduler holds the current routine's shared state on its running stack.
  other->waiters.push_back(World::current().scheduler().CurrentShared());
}

void NextFrame::await_suspend(Routine::Handle h) const { StateOf(h).wait = WaitKind::NextFrame; }
void EndOfFrame::await_suspend(Routine::Handle h) const { StateOf(h).wait = WaitKind::EndOfFrame; }
void NextFixedStep::await_suspend(Routine::Handle h) const { StateOf(h).wait = WaitKind::FixedStep; }

void WaitSeconds::await_suspend(Routine::Handle h) const {
  RoutineState& s = StateOf(h);
  s.wait = WaitKind::Seconds;
  // An absolute deadline: a 2 second wait begun at 12.5 ends at 14.5, however the frames fall.
  s.until = World::current().time.time + seconds;
}

void WaitRealSeconds::await_suspend(Routine::Handle h) const {
  RoutineState& s = StateOf(h);
  s.wait = WaitKind::RealSeconds;
  s.until = World::current().time.realtimeSinceStartup + seconds;
}

void WaitUntil::await_suspend(Routine::Handle h) {
  RoutineState& s = StateOf(h);
  s.wait = WaitKind::Condition;
  s.condition = std::move(condition);
}

// Scheduler

Scheduler::~Scheduler() {
  for (auto& s : all_)
    if (!s->done && s->handle) {
      // Unlike Finish, this resumes no waiters: no routine code may go on while the scheduler goes
      // away.
      s->done = true;
      s->handle.destroy();
      s->handle = {};
    }
}

RoutineHandle Scheduler::Start(Routine routine, Behaviour* owner) {
  auto s = std::make_shared<RoutineState>();
  s->handle = routine.Release();
  if (!s->handle) return RoutineHandle();
  // Must be set before the first resume, since every engine wait reaches the record through the
  // promise.
  s->handle.promise().state = s.get();
  s->owner = owner;
  all_.push_back(s);
  ++active_;
  RoutineHandle handle(s);
  Resume(s);
  return handle;
}

void Scheduler::Stop(const std::shared_ptr<RoutineState>& s) {
  if (!s || s->done) return;
  // A running coroutine's frame is in use and cannot be destroyed; Resume sees the flag when
  // control returns.
  if (s->running) {
    s->stopRequested = true;  // torn down once it suspends
    return;
  }
  Finish(s);
}

std::shared_ptr<RoutineState> Scheduler::CurrentShared() const {
  return running_.empty() ? nullptr : running_.back();
}

void Scheduler::Resume(const std::shared_ptr<RoutineState>& s) {
  if (s->done) return;
  // Cleared so that an await which sets no wait kind shows up as None in Enqueue.
  s->wait = WaitKind::None;
  s->running = true;
  // A stack, because a routine can start or finish another while it runs; the innermost is the
  // current one.
  running_.push_back(s);
  s->handle.resume();
  running_.pop_back();
  s->running = false;
  // The frame still exists here, as the final suspend keeps it alive until Finish destroys it.
  auto& promise = s->handle.promise();
  if (promise.exception) {
    const Entity* where = s->owner;
    try {
      std::rethrow_exception(promise.exception);
    } catch (const std::exception& e) {
      world_.ReportException("routine", where, e.what());
    } catch (...) {
      world_.ReportException("routine", where, "unknown exception");
    }
    Finish(s);
    return;
  }
  if (s->handle.done() || s->stopRequested) {
    Finish(s);
    return;
  }
  Enqueue(s);
}

void Scheduler::Enqueue(const std::shared_ptr<RoutineState>& s) {
  switch (s->wait) {
    case WaitKind::NextFrame:
    case WaitKind::Seconds:
    case WaitKind::RealSeconds:
    case WaitKind::Condition:
      frame_.push_back(s);
      break;
    case WaitKind::EndOfFrame:
      endOfFrame_.push_back(s);
      break;
    case WaitKind::FixedStep:
      fixed_.push_back(s);
      break;
    case WaitKind::Routine:
      break;  // on the awaited routine's waiter list
    case WaitKind::None:
      // Suspended on something the engine does not know: it would never resume.
      LogError("a routine awaited something that is not an engine wait; it is stopped");
      Finish(s);
      break;
  }
}

void Scheduler::Finish(const std::shared_ptr<RoutineState>& s) {
  if (s->done) return;
  // Set before the frame is destroyed, so a Stop called from a local's destructor returns at once.
  s->done = true;
  --active_;
  if (s->handle) {
    auto h = std::exchange(s->handle, {});
    h.destroy();
  }
  s->condition = nullptr;
  // Moved out first, as resuming a waiter can run arbitrary routine code. Waiters go on
  // immediately, in the order they began waiting.
  auto waiters = std::move(s->waiters);
  s->waiters.clear();
  for (auto& w : waiters)
    if (!w->done) Resume(w);
}

bool Scheduler::Ready(RoutineState& s) {
  // Wide enough for a designer's float seconds (0.1f is 0.1 + 1.5e-9) and a sum of frame steps,
  // far below a frame.
  constexpr double kEps = 1e-6;
  switch (s.wait) {
    case WaitKind::Seconds:
      return world_.time.time + kEps >= s.until;
    case WaitKind::RealSeconds:
      return world_.time.realtimeSinceStartup + kEps >= s.until;
    case WaitKind::Condition: {
      bool ok = false;
      // Cleared only after the condition returns, so it stays true when the condition throws.
      bool threw = true;
      world_.Guard("routine condition", s.owner, [&] {
        ok = s.condition();
        threw = false;
      });
      if (threw) {
        s.stopRequested = true;
        return true;  // resumed once to be torn down
      }
      return ok;
    }
    default:
      return true;
  }
}

void Scheduler::RunQueue(std::vector<std::shared_ptr<RoutineState>>& queue, bool checkReady) {
  std::vector<std::shared_ptr<RoutineState>> batch;
  // Routines that wait again land in the emptied queue and run in the next pass, so a loop on
  // NextFrame advances once per frame.
  batch.swap(queue);
  for (auto& s : batch) {
    if (s->done) continue;
    if (checkReady && !Ready(*s)) {
      queue.push_back(s);
      continue;
    }
    // Set by Ready when the condition threw; the routine ends without running further.
    if (s->stopRequested) {
      Finish(s);
      continue;
    }
    Resume(s);
  }
}

void Scheduler::RunFixedStep() { RunQueue(fixed_, false); }
void Scheduler::RunFrame() { RunQueue(frame_, true); }
// Of 100 records, the finished ones are dropped with 49 active but kept with 50.
void Scheduler::RunEndOfFrame() {
  RunQueue(endOfFrame_, false);
  // Forget finished routines now and then.
  if (all_.size() > 64 && all_.size() > 2 * active_)
    std::erase_if(all_, [](const std::shared_ptr<RoutineState>& s) { return s->done; });
}

}  // namespace engine
