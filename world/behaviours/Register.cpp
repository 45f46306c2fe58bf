/*
 * Makes the behaviour types known to the engine's type registry, then binds method names to member
 * functions so that wired events can call them.
 */
#include "world/behaviours/Register.h"

#include "engine/core/type.h"
#include "world/behaviours/AnimationAction.h"
#include "world/behaviours/Behaviours.h"

void RegisterBehaviourTypes() {
  using engine::Types;
  Types::Register<AnimationAction>();
  Types::Register<AnimationActionReceiver>();
  Types::Register<Counter>();
  Types::Register<Destoryer>();
  Types::Register<DraggableObject>();
  Types::Register<LookAt>();
  Types::Register<MouseClickEvent>();
  Types::Register<MoveTo>();
  Types::Register<Reseter>();
  Types::Register<TimeWait>();
  Types::Register<Tween>();
  Types::Register<UIPositionTween>();
  Types::Method("Play", &AnimationAction::Play);
  Types::Method("AddCount", &Counter::AddCount);
  Types::Method("Reset", &Reseter::Reset);
  Types::Method("StartTime", &TimeWait::StartTime);
  Types::Method("StopTime", &TimeWait::StopTime);
  Types::Method("ReStartTime", &TimeWait::ReStartTime);
  // PlayTween is virtual, so this one entry on the base also reaches the override in
  // UIPositionTween.
  Types::Method("PlayTween", &Tween::PlayTween);
}
