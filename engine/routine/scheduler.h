// Keeps the routines of a world and resumes them at the points of the frame they wait for.
#pragma once

#include <memory>
#include <vector>

#include "engine/routine/routine.h"

namespace engine {

class World;

class Scheduler {
 public:
  explicit Scheduler(World& world) : world_(world) {}
  ~Scheduler();

  RoutineHandle Start(Routine routine, Behaviour* owner);
  void Stop(const std::shared_ptr<RoutineState>& state);

  // Called by the frame loop.
  void RunFixedStep();
  void RunFrame();
  void RunEndOfFrame();

  // The routine being resumed right now (nullptr outside routines).
  std::shared_ptr<RoutineState> CurrentShared() const;

  size_t activeCount() const { return active_; }

 private:
  void Resume(const std::shared_ptr<RoutineState>& s);
  void Enqueue(const std::shared_ptr<RoutineState>& s);
  void Finish(const std::shared_ptr<RoutineState>& s);
  bool Ready(RoutineState& s);
  void RunQueue(std::vector<std::shared_ptr<RoutineState>>& queue, bool checkReady);

  World& world_;
  std::vector<std::shared_ptr<RoutineState>> fixed_, frame_, endOfFrame_;
  std::vector<std::shared_ptr<RoutineState>> running_;  // stack of resumed routines
  std::vector<std::shared_ptr<RoutineState>> all_;
  size_t active_ = 0;
};

}  // namespace engine
