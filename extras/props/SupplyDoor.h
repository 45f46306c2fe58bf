// A sliding door between two local positions, eased toward the one it was last sent to.
#pragma once

#include <glm/glm.hpp>

#include "engine/scene/object.h"

class SupplyDoor : public engine::Behaviour {
  ENGINE_TYPE(SupplyDoor, engine::Behaviour)
 public:
  glm::vec3 originPos{0.0f};  // closed
  glm::vec3 targetPos{0.0f};  // open
  float speed = 6.0f;

  // Each replaces the movement under way, from wherever the door is.
  void OpenDoor();
  void CloseDoor();
  bool moving() const { return MoveCoroutine.running(); }

  // Authoring helpers: take the current place as the closed or open one, or jump to either.
  void SetOriginPos();
  void SetTargetPos();
  void ToOriginPos();
  void ToTargetPos();

  void Awake() override;
  void Reflect(engine::Archive& a) override;

 private:
  void MoveTo(glm::vec3 goal, bool open);
  engine::Routine Move(glm::vec3 goal, bool open);

  engine::Transform* cacheTrans = nullptr;
  engine::RoutineHandle MoveCoroutine;
};
