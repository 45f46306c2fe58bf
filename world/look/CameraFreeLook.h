// Free look on the player's camera: the look input pitches the camera (clamped) and turns the body.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/ref.h"
#include "engine/scene/object.h"

class CameraFreeLookOperation;
class InputManager;

class CameraFreeLook : public engine::Behaviour {
  ENGINE_TYPE(CameraFreeLook, engine::Behaviour)
 public:
  engine::Ref<engine::Object> playerBody;  // the body the yaw turns
  float sensitivityX = 10.0f;
  float sensitivityY = 10.0f;
  float minmumY = -90.0f;  // pitch limits, degrees
  float maxmunY = 90.0f;
  float _rotationY = 0.0f;  // accumulated pitch, degrees
  float _rotationX = 0.0f;  // this frame's yaw step, degrees
  float _axisX = 0.0f, _axisY = 0.0f;

  // An extra turn of the body at the next look update, once.
  void AddX(float value) { addedX_ += value; }
  // Added to the pitch at once; clamped at the next look update.
  void AddY(float value) { _rotationY += value; }
  // Stores the look input (bound to the look operation).
  void UpdateLookAxis(glm::vec2 axis);
  static float Clamp(float value, float max, float min);

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnDestroy() override;
  void Reflect(engine::Archive& a) override;

 private:
  engine::Transform* _cacheTrans = nullptr;
  engine::Ref<InputManager> _inputManager;
  CameraFreeLookOperation* _freeLookOperation = nullptr;  // owned by the hub
  float addedX_ = 0.0f;
};
