/*
 * Loads transitions, decides when one may be taken and clears the triggers behind it.
 * TransitionReady only reads the animator, asking ConditionHolds about each condition.
 * ConsumeTriggers is the step that writes, so it belongs after a transition is chosen: a trigger
 * cleared earlier would no longer hold.
 */
#include "engine/animation/transitions.h"

#include "engine/animation/animator.h"

namespace engine {

void AnimCondition::Reflect(Archive& a) {
  a("mode", mode);
  a("parameter", parameter);
  a("threshold", threshold);
  if (a.reading() && parameter.empty()) a.Fail("parameter", "names no parameter");
}

void AnimTransition::Reflect(Archive& a) {
  a("to", to);
  a("conditions", conditions);
  a("hasExitTime", hasExitTime);
  a("exitTime", exitTime);
  a("duration", duration);
  if (a.reading()) {
    if (conditions.empty() && !hasExitTime)
      a.Fail("conditions", "a transition needs a condition or an exit time, or it is taken every frame");
    // Negating >= also rejects NaN, for which a plain < 0 test would be false.
    if (!(duration >= 0.0f)) a.Fail("duration", "must not be below 0");
    if (!(exitTime >= 0.0f)) a.Fail("exitTime", "must not be below 0");
  }
}

bool ConditionHolds(const AnimCondition& c, const Animator& animator) {
  const int hash = Animator::StringToHash(c.parameter);
  switch (c.mode) {
    case AnimConditionMode::True:
    // A trigger is read as a bool and stays set here, so testing several transitions does not use
    // it up.
    case AnimConditionMode::Trigger:
      return animator.GetBool(hash);
    case AnimConditionMode::False:
      return !animator.GetBool(hash);
    case AnimConditionMode::Greater:
      return animator.GetFloat(hash) > c.threshold;
    case AnimConditionMode::Less:
      return animator.GetFloat(hash) < c.threshold;
    case AnimConditionMode::Equals:
      return animator.GetFloat(hash) == c.threshold;
  }
  return false;
}

bool TransitionReady(const AnimTransition& t, const Animator& animator, float normalizedTime) {
  // The exit time is a floor: with exitTime 0.75, a normalizedTime of 0.8 still passes.
  if (t.hasExitTime && normalizedTime < t.exitTime) return false;
  for (const AnimCondition& c : t.conditions)
    if (!ConditionHolds(c, animator)) return false;
  return true;
}

void ConsumeTriggers(const AnimTransition& t, Animator& animator) {
  for (const AnimCondition& c : t.conditions)
    if (c.mode == AnimConditionMode::Trigger) animator.SetBool(Animator::StringToHash(c.parameter), false);
}

}  // namespace engine
