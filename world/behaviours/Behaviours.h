// Small scene behaviours designers combine with wired events: count, destroy after a delay, drag with
// the pointer, turn or move toward a target, raise an event on a click, restore the starting state,
// wait, and slide an interface element.
#pragma once

#include <cstdint>

#include "engine/events/bound.h"
#include "engine/physics/physics.h"
#include "engine/physics/pointer.h"
#include "engine/physics2d/physics2d.h"
#include "engine/scene/object.h"
#include "engine/ui/rect_transform.h"

class Counter : public engine::Behaviour {
  ENGINE_TYPE(Counter, engine::Behaviour)
 public:
  uint32_t count = 0;
  engine::BoundEvent OnCountedEvent;
  uint32_t currentCount = 0;

  // Raises the event on the call that reaches `count`, and never again.
  void AddCount();
  void Reflect(engine::Archive& a) override;
};

class Destoryer : public engine::Behaviour {
  ENGINE_TYPE(Destoryer, engine::Behaviour)
 public:
  float delayTime = 1.0f;

  void OnEnable() override;
  void Reflect(engine::Archive& a) override;

 private:
  engine::Routine DestroyLater(float seconds);
};

// A plane through a point with a normal.
struct DragPlane {
  glm::vec3 normal{0, 0, 1};
  float distance = 0.0f;  // of the plane from the origin, along the normal
  // Where a ray meets the plane (nothing when it runs parallel or the plane lies behind).
  bool Raycast(glm::vec3 origin, glm::vec3 dir, float& enter) const;
};

class DraggableObject : public engine::ColliderPointerHandler {
  ENGINE_TYPE(DraggableObject, engine::ColliderPointerHandler)
 public:
  glm::vec3 offset{0.0f};

  void Start() override;
  void OnMouseDown() override;
  void OnMouseDrag() override;
  void OnMouseUp() override;

 private:
  bool PointerOnPlane(glm::vec3& point) const;

  engine::Ref<engine::Rigidbody> _rigidbody;
  DragPlane dragPlane;
  engine::Ref<engine::Component> myMainCamera;
};

class LookAt : public engine::Behaviour {
  ENGINE_TYPE(LookAt, engine::Behaviour)
 public:
  engine::Ref<engine::Object> target;
  float speed = 3.0f;
  glm::vec3 lookPosition{0.0f};

  void FixedUpdate() override;
  void Reflect(engine::Archive& a) override;
};

class MouseClickEvent : public engine::ColliderPointerHandler {
  ENGINE_TYPE(MouseClickEvent, engine::ColliderPointerHandler)
 public:
  engine::BoundEvent OnMouseClick;

  void OnMouseUpAsButton() override { OnMouseClick.Invoke(); }
  void Reflect(engine::Archive& a) override;
};

// An axis-aligned box by its centre and half sizes.
struct OffsetBox {
  glm::vec3 center{0.0f}, extents{0.0f};
  void Reflect(engine::Archive& a) {
    a("center", center);
    a("extents", extents);
  }
};

class MoveTo : public engine::Behaviour {
  ENGINE_TYPE(MoveTo, engine::Behaviour)
 public:
  engine::Ref<engine::Object> target;
  float speed = 0.3f;  // units per second
  OffsetBox randomOffset;
  glm::vec3 originPos{0.0f};

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void FixedUpdate() override;
  void Reflect(engine::Archive& a) override;
};

class Reseter : public engine::Behaviour {
  ENGINE_TYPE(Reseter, engine::Behaviour)
 public:
  engine::BoundEvent ResetAction;

  void Reset();
  void Awake() override;
  void Reflect(engine::Archive& a) override;

 private:
  engine::Ref<engine::RectTransform> _rectTransform;
  engine::Ref<engine::Rigidbody2D> _rigidbody2D;
  bool origin_active = true;
  glm::vec3 origin_pos{0.0f};
  glm::quat origin_rot{1, 0, 0, 0};
  glm::vec3 origin_scale{1.0f};
};

class TimeWait : public engine::Behaviour {
  ENGINE_TYPE(TimeWait, engine::Behaviour)
 public:
  float waitTime = 0.5f;
  engine::BoundEvent OnTimeOver;

  // A wait that has ended keeps its place until StopTime or ReStartTime clears it.
  void StartTime();
  void StopTime();
  void ReStartTime();
  bool waiting() const { return hasProgram_; }
  void Reflect(engine::Archive& a) override;

 private:
  engine::Routine Wait();
  engine::RoutineHandle TimeWaitProgram;
  bool hasProgram_ = false;
};

class Tween : public engine::Behaviour {
  ENGINE_TYPE(Tween, engine::Behaviour)
 public:
  engine::BoundEvent OnTweenStart, OnTweenEnd;

  virtual void PlayTween() {}
  void Reflect(engine::Archive& a) override;
};

class UIPositionTween : public Tween {
  ENGINE_TYPE(UIPositionTween, Tween)
 public:
  engine::Ref<engine::RectTransform> target;
  float moveSpeed = 6.0f;

  void PlayTween() override;
  void Reflect(engine::Archive& a) override;

 private:
  engine::Routine Slide();
  engine::RoutineHandle moveCor;
};
