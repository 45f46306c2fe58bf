// Raises designer-wired events when its object starts, is enabled or disabled, after real-time delays.
#pragma once

#include "engine/events/bound.h"
#include "engine/routine/routine.h"
#include "engine/scene/object.h"

class LifecycleEventRelay final : public engine::Behaviour {
  ENGINE_TYPE(LifecycleEventRelay, engine::Behaviour)
 public:
  float startInvokeDelayTime = 0.0f;   // seconds of real time
  float enableInvokeDelayTime = 0.0f;  // seconds of real time; 0 raises at once
  engine::BoundEvent onStart;
  engine::BoundEvent onEnable;
  engine::BoundEvent onDisable;

  void Start() override;
  void OnEnable() override;
  void OnDisable() override;
  void Reflect(engine::Archive& a) override;

 private:
  engine::Routine StartDelay(int startFrame, double startedAt);
  engine::Routine EnableDelay();
  engine::RoutineHandle enableWait_;
};
