// The visible bullet of a shot (the hit itself is decided by a ray when it is fired), and a part that
// takes its object away a few seconds after it starts.
#pragma once

#include <glm/glm.hpp>

#include "engine/scene/object.h"

class Bullet : public engine::Behaviour {
  ENGINE_TYPE(Bullet, engine::Behaviour)
 public:
  engine::Transform* cacheTrans = nullptr;
  float speed = 0.0f;
  glm::vec3 dir{0.0f, 0.0f, 1.0f};

  void Awake() override { cacheTrans = &transform(); }
  void FixedUpdate() override;
  void Reflect(engine::Archive& a) override;
};

class SelfDestroy : public engine::Behaviour {
  ENGINE_TYPE(SelfDestroy, engine::Behaviour)
 public:
  static constexpr float kLifeSeconds = 3.0f;
  void Start() override;
};
