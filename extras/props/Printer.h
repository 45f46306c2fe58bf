// A printer: each print drops the sheet in it (pushed out, gone a moment later) and pushes out a new one.
#pragma once

#include <glm/glm.hpp>

#include "engine/data/asset.h"
#include "engine/physics/physics.h"

class Printer : public engine::Behaviour {
  ENGINE_TYPE(Printer, engine::Behaviour)
 public:
  engine::Ref<engine::Template> paperPrefab;
  float printForce = 100.0f;
  float dropForce = 100.0f;
  float lifeTime = 1.0f;  // seconds of game time a dropped sheet stays
  glm::vec3 spawnLocalEuler{0.0f};

  engine::Rigidbody* CurrentPaper() const { return currentPaper.get(); }

  void PrintPaper();
  void DropCurrentPaper();
  void PushPaper();

  void Reflect(engine::Archive& a) override;

 private:
  engine::Routine DestroyLater(engine::Ref<engine::Object> sheet, float seconds);

  // Reads as nothing once the sheet is gone.
  engine::Ref<engine::Rigidbody> currentPaper;
};
