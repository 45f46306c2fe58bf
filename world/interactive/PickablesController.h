// The player's hands: carries at most one object, eases it to the hold point, lets the player
// inspect and turn it, and puts it where the look ray points or throws it.
#pragma once

#include <functional>

#include "engine/scene/object.h"
#include "world/interactive/InteractiveObject.h"

class InteractiveMouseRay;
class PickablesControllerOperation;
class PickablesObject;

class PickablesController final : public engine::Behaviour {
  ENGINE_TYPE(PickablesController, engine::Behaviour)
 public:
  float putSpeed = 10.0f;
  float pickSpeed = 10.0f;
  float dropForce = 10.0f;
  engine::Ref<engine::Object> watchPosTransform;  // the inspect point
  float watchRotateSpeed = 10.0f;                 // degrees per unit of look input
  engine::BoundEvent onWatchStart, onWatchEnd;

  // The scene's controller (found, never made), what it carries, and whether it carries anything.
  static PickablesController* Instance();
  static InteractiveObject* CurrentPickedObject();
  static bool IsHoldObject();

  InteractiveMouseRay* MouseRay() const;
  void PickObject(PickablesObject& target);
  // Puts the carried object where the look ray points.
  void PutObject();
  // Releases `obj` to the simulation.
  void PutObject(engine::Object& obj);
  // Throws the carried object.
  void TryDropObject();
  void SetHandTrans(engine::Object& obj);
  void ObjectToTargetPos(engine::Object& obj, std::function<void(engine::Object&)> callBack,
                         glm::vec3 targetPos, glm::vec3 targetScale, glm::quat targetQuaternion, float speed);
  void EndAllLerp();

  bool lerpLocked() const { return _lerpLocked; }
  bool watched() const { return _watched; }

  void Awake() override;
  void OnDestroy() override;
  void Update() override;
  void LateUpdate() override;
  void Reflect(engine::Archive& a) override;

 private:
  engine::Routine Glide(engine::Ref<engine::Object> obj, std::function<void(engine::Object&)> callBack,
                        glm::vec3 targetPos, glm::vec3 targetScale, glm::quat targetRot, float speed);
  void OnPickPut();
  void OnWatching(bool status) { _inputWatching = status; }
  void OnWatchingAxis(glm::vec2 axis) { fMouseX = axis.x, fMouseY = axis.y; }
  void EndWatchAndTips();

  engine::Ref<InteractiveObject> _currentPickedObject;
  engine::Ref<InteractiveMouseRay> mouseRay;
  engine::RoutineHandle putRoutine, otherRoutine;
  bool _lerpLocked = false;
  bool _watched = false;
  PickablesControllerOperation* _pickablesControllerOperation = nullptr;
  engine::Ref<engine::Behaviour> _hub;
  bool _inputPut = false;
  bool _inputWatching = false;
  float fMouseX = 0.0f, fMouseY = 0.0f;
  glm::vec3 beforePickedScale{1.0f};
};
