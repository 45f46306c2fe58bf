// Contact triggers: a designer-placed volume or solid that, when the right object touches it, waits
// its delay and raises its wired enter, stay or exit event. Scene geometry drives the story this way.
#pragma once

#include <functional>
#include <string>

#include "engine/events/bound.h"
#include "engine/physics/physics.h"
#include "engine/physics2d/physics2d.h"
#include "engine/scene/object.h"

// What both copies of the trigger share: the fields, the one test and the deferred raise.
class TriggerBase : public engine::Behaviour {
  ENGINE_TYPE(TriggerBase, engine::Behaviour)
 public:
  engine::Ref<engine::Object> target;  // when set and alive, only this object sets it off
  std::string contactTag;              // when not blank, the other object's tag must equal it
  uint32_t m_whoCanTrigger = 0;        // the other object's layer must be in it
  bool once = false;
  float delayTime = 0.0f;  // seconds of scaled game time
  engine::BoundEvent onEnterEvent, onStayEvent, onExitEvent;

  // Code-side callbacks, called before the wired events.
  std::function<void(const engine::Collision&)> collisionEnter, collisionStay, collisionExit;
  std::function<void(engine::Collider*)> triggerEnter, triggerStay, triggerExit;

  bool CanTrigger(int layer) const;
  bool triggered() const { return _triggered; }

  void OnCollisionEnter(engine::Collision& c) override;
  void OnCollisionStay(engine::Collision& c) override;
  void OnCollisionExit(engine::Collision& c) override;
  void OnTriggerEnter(engine::Collider* other) override;
  void OnTriggerStay(engine::Collider* other) override;
  void OnTriggerExit(engine::Collider* other) override;
  // 2D contacts raise the same wired events. The code-side callbacks take 3D records, which a 2D
  // contact does not have, so they are not called for it.
  void OnCollisionEnter2D(engine::Collision2D& c) override;
  void OnCollisionStay2D(engine::Collision2D& c) override;
  void OnCollisionExit2D(engine::Collision2D& c) override;
  void OnTriggerEnter2D(engine::Collider2D* other) override;
  void OnTriggerStay2D(engine::Collider2D* other) override;
  void OnTriggerExit2D(engine::Collider2D* other) override;
  void Reflect(engine::Archive& a) override;

 protected:
  void SetTriggered() { _triggered = true; }
  virtual void AfterEnterEvent() {}

 private:
  enum class Phase { Enter, Stay, Exit };
  bool Accepts(engine::Object& other) const;
  void Contact(engine::Object& other, Phase phase, std::function<void()> callback);
  engine::Routine WaitForInvoke(float time, std::function<void()> callBack);
  void RaiseEnter();

  bool _triggered = false;
};

// The interaction kit's copy.
namespace GameMain::Scripts::Runtime::Trigger {
class Trigger final : public TriggerBase {
 public:
  using Base = TriggerBase;
  static constexpr const char* kTypeName = "GameMain.Scripts.Runtime.Trigger.Trigger";
  static engine::TypeInfo& StaticType() { return engine::TypeOf<Trigger>(); }
  const engine::TypeInfo& Type() const override { return engine::TypeOf<Trigger>(); }
};
}  // namespace GameMain::Scripts::Runtime::Trigger

// The game's copy: raising its enter event also marks it fired.
class Trigger final : public TriggerBase {
  ENGINE_TYPE(Trigger, TriggerBase)
 protected:
  void AfterEnterEvent() override;
};
