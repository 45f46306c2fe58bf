// When an animator leaves its state: transitions with conditions on its parameters and an exit time.
#pragma once

#include <string>
#include <vector>

#include "engine/core/enum_values.h"
#include "engine/data/archive.h"

namespace engine {

class Animator;

// How a condition reads its parameter: a bool that is set or clear, a float above, below or equal to
// the threshold, or a trigger, which the transition taken clears.
enum class AnimConditionMode { True = 0, False = 1, Greater = 2, Less = 3, Equals = 4, Trigger = 5 };
ENGINE_ENUM_VALUES(AnimConditionMode, True, False, Greater, Less, Equals, Trigger)

struct AnimCondition {
  AnimConditionMode mode = AnimConditionMode::True;
  std::string parameter;
  float threshold = 0.0f;
  void Reflect(Archive& a);
};

// Taken when every condition holds and, with `hasExitTime`, once the state has played `exitTime` of
// its length (1: its end; past 1 a looping state's later rounds). `duration` seconds of cross-fade.
struct AnimTransition {
  std::string to;
  std::vector<AnimCondition> conditions;
  bool hasExitTime = false;
  float exitTime = 1.0f;
  float duration = 0.0f;
  void Reflect(Archive& a);
};

bool ConditionHolds(const AnimCondition& c, const Animator& animator);
// Every condition holds and the exit time, if any, has come.
bool TransitionReady(const AnimTransition& t, const Animator& animator, float normalizedTime);
// Clears the triggers the transition's conditions read: they fired it.
void ConsumeTriggers(const AnimTransition& t, Animator& animator);

}  // namespace engine
