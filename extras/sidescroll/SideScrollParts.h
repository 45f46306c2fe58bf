// The level's small parts: footstep and jump sounds, the animator driver, a particle spawner and the
// surface settings of a 2D collider.
#pragma once

#include <string>

#include "engine/animation/animator.h"
#include "engine/core/ref.h"
#include "engine/physics2d/physics2d.h"
#include "engine/scene/object.h"
#include "framework/audio/SoundConfig.h"

class PlayerController2D;

class Player2DMovementSounder final : public engine::Behaviour {
  ENGINE_TYPE(Player2DMovementSounder, engine::Behaviour)
 public:
  engine::Ref<SoundConfig> moveSound, jumpSound;
  engine::Ref<PlayerController2D> controller;
  unsigned intervalFrame = 10;

  void Start() override;
  void OnDestroy() override;
  void FixedUpdate() override;
  void Reflect(engine::Archive& a) override;

 private:
  void OnJump();
  engine::Ref<PlayerController2D> subscribed_;
};

class PlayerAnimator2D final : public engine::Behaviour {
  ENGINE_TYPE(PlayerAnimator2D, engine::Behaviour)
 public:
  engine::Ref<engine::Animator> animator;
  engine::Ref<PlayerController2D> controller;
  std::string movementParameterName = "movement";
  std::string crouchParameterName = "crouch";

  void Update() override;
  void Reflect(engine::Archive& a) override;
};

class ParticleSpawner final : public engine::Behaviour {
  ENGINE_TYPE(ParticleSpawner, engine::Behaviour)
 public:
  // Makes the template at the spawner's place, unturned.
  engine::Object* SpawnOnCurrentPosition(engine::Template* particle);
};

class ColliderSurface2D final : public engine::Behaviour {
  ENGINE_TYPE(ColliderSurface2D, engine::Behaviour)
 public:
  float friction = 0.4f;
  float bounciness = 0.0f;
  engine::Ref<engine::Collider2D> collider2D;  // its own when unset

  void Awake() override;
  void Reflect(engine::Archive& a) override;
};
