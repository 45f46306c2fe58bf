// Touch look on phones: a finger moving on the right half of the screen turns the view.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/ref.h"
#include "engine/scene/object.h"
#include "world/input/InputOperation.h"

class InputManager;

class MobileFirstPersonCameraInputUI : public engine::Behaviour {
  ENGINE_TYPE(MobileFirstPersonCameraInputUI, engine::Behaviour)
 public:
  float cameraSensitivity = 1.0f;
  int fingerId = -1;                   // -1: no finger recorded
  float inputX = 0.0f, inputY = 0.0f;  // the last look input published
  glm::vec2 lookInput{0.0f};

  void Awake() override;
  void Update() override;
  void Reflect(engine::Archive& a) override;

 private:
  engine::Ref<InputManager> _inputManager;
  // Owned by the hub; used only while the hub lives.
  CameraFreeLookOperation* _freeLookOperation = nullptr;
  PickablesControllerOperation* _pickablesOperation = nullptr;
};
