// A drag area that turns the object the player inspects.
#pragma once

#include <glm/glm.hpp>

#include "engine/core/ref.h"
#include "engine/scene/object.h"
#include "engine/ui/events.h"
#include "world/input/InputOperation.h"

class InputManager;

// Listens for drag and end-drag but not for pointer-down, so a gesture first shows up here in
// OnDrag.
class MobileFocusObjectInput : public engine::Behaviour,
                               public engine::IDragHandler,
                               public engine::IEndDragHandler {
  ENGINE_TYPE(MobileFocusObjectInput, engine::Behaviour)
 public:
  float sensitivity = 1.0f;
  glm::vec2 lookInput{0.0f};

  void Awake() override;
  void Update() override;
  void OnDrag(engine::PointerEventData& e) override;
  void OnEndDrag(engine::PointerEventData& e) override;
  void Reflect(engine::Archive& a) override;

 private:
  engine::Ref<InputManager> _inputManager;
  // Null until assigned. A plain pointer is not cleared when its target dies, so don't use it
  // after the hub frees the operation, and don't delete it here.
  PickablesControllerOperation* _pickablesOperation = nullptr;  // owned by the hub
};
