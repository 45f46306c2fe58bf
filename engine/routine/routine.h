// Deferred routines: C++20 coroutines resumed by the frame loop after a wait.
//
// Write routines as member functions or free functions that take their arguments by value: a
// coroutine lambda's captures die with the lambda object, before the routine resumes.
#pragma once

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace engine {

class Behaviour;
class Scheduler;
struct RoutineState;

// What a suspended routine waits for.
enum class WaitKind { None, NextFrame, EndOfFrame, FixedStep, Seconds, RealSeconds, Condition, Routine };

class Routine {
 public:
  struct promise_type {
    RoutineState* state = nullptr;
    std::exception_ptr exception;
    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { exception = std::current_exception(); }
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept;
  Routine(const Routine&) = delete;
  ~Routine();

  Handle Release() { return std::exchange(handle_, {}); }

 private:
  explicit Routine(Handle h) : handle_(h) {}
  Handle handle_;
};

// The scheduler's record of one running routine.
struct RoutineState {
  Routine::Handle handle;
  Behaviour* owner = nullptr;  // nullptr: an engine routine
  WaitKind wait = WaitKind::None;
  double until = 0;                                    // Seconds / RealSeconds
  std::function<bool()> condition;                     // Condition
  std::vector<std::shared_ptr<RoutineState>> waiters;  // routines awaiting this one
  bool done = false;
  bool stopRequested = false;
  bool running = false;
};

// Refers to a started routine; awaiting it waits until it has ended (finished or stopped).
class RoutineHandle {
 public:
  RoutineHandle() = default;
  explicit RoutineHandle(std::weak_ptr<RoutineState> s) : state_(std::move(s)) {}
  bool running() const {
    auto s = state_.lock();
    return s && !s->done;
  }
  bool operator==(const RoutineHandle& o) const { return state_.lock() == o.state_.lock(); }
  std::shared_ptr<RoutineState> state() const { return state_.lock(); }

  bool await_ready() const { return !running(); }
  void await_suspend(Routine::Handle h) const;
  void await_resume() const {}

 private:
  std::weak_ptr<RoutineState> state_;
};

namespace detail {
struct WaitBase {
  bool await_ready() const { return false; }
  void await_resume() const {}
};
}  // namespace detail

// Resumes in the next frame's update phase (after every behaviour's Update).
struct NextFrame : detail::WaitBase {
  void await_suspend(Routine::Handle h) const;
};
// Resumes at the end of the current frame (after drawing).
struct EndOfFrame : detail::WaitBase {
  void await_suspend(Routine::Handle h) const;
};
// Resumes after the next physics step; held while the time scale is 0.
struct NextFixedStep : detail::WaitBase {
  void await_suspend(Routine::Handle h) const;
};
// Resumes once this many seconds of scaled game time have passed.
struct WaitSeconds : detail::WaitBase {
  double seconds;
  explicit WaitSeconds(double s) : seconds(s) {}
  void await_suspend(Routine::Handle h) const;
};
// Resumes once this many seconds of real (unscaled) time have passed.
struct WaitRealSeconds : detail::WaitBase {
  double seconds;
  explicit WaitRealSeconds(double s) : seconds(s) {}
  void await_suspend(Routine::Handle h) const;
};
// Goes on at once when the condition holds, else checks it in each later update phase.
struct WaitUntil {
  std::function<bool()> condition;
  explicit WaitUntil(std::function<bool()> c) : condition(std::move(c)) {}
  bool await_ready() const { return condition(); }
  void await_suspend(Routine::Handle h);
  void await_resume() const {}
};

}  // namespace engine
