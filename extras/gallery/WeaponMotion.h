// How the held gun moves with the player: the walk bob, the sway and tilt that follow the look, aiming
// down the sights and pulling up against a wall, and the roll as the body turns.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/scene/object.h"

class GunMovement : public engine::Behaviour {
  ENGINE_TYPE(GunMovement, engine::Behaviour)
 public:
  float verticalSwayAmount = 0.5f;
  float horiztonalSwayAmount = 1.0f;
  float swaySpeed = 4.0f;
  float HipMultiplier = 1.0f;
  float MovementMultiplier = 1.0f;
  float MovementSpeedMultiplier = 1.0f;
  float SmoothAmount = 5.0f;
  bool AimStatus = false;
  float verticalRaw = 0.0f, horizontalRaw = 0.0f;

  void Start() override;
  void Update() override;
  void Reflect(engine::Archive& a) override;

 private:
  double startTime_ = 0.0;
};

// One set of sway settings: at the hip, or aiming.
struct SwaySet {
  float Amount = 0.0f, MaxAmount = 0.0f, SmoothAmount = 0.0f;
  float TiltAmount = 0.0f, MaxTiltAmount = 0.0f, SmoothTiltAmount = 0.0f;
  bool TiltY = false;
};

class WeaponSway : public engine::Behaviour {
  ENGINE_TYPE(WeaponSway, engine::Behaviour)
 public:
  glm::vec3 InitialPosition{0.0f};
  glm::quat InitialRotation{1.0f, 0.0f, 0.0f, 0.0f};
  float InputX = 0.0f, InputY = 0.0f;
  bool AimStatus = false;
  float HipAmount = 0.02f, HipMaxAmount = 0.06f, HipSmoothAmount = 6.0f;
  float HipTiltAmount = 4.0f, HipMaxTiltAmount = 10.0f, HipSmoothTiltAmount = 8.0f;
  bool HipTiltY = false;
  float AimAmount = 0.005f, AimMaxAmount = 0.02f, AimSmoothAmount = 8.0f;
  float AimTiltAmount = 1.0f, AimMaxTiltAmount = 3.0f, AimSmoothTiltAmount = 8.0f;
  bool AimTiltY = false;

  SwaySet Current() const;

  void Start() override;
  void LateUpdate() override;
  void Reflect(engine::Archive& a) override;
};

class WeaponAim : public engine::Behaviour {
  ENGINE_TYPE(WeaponAim, engine::Behaviour)
 public:
  glm::vec3 InitialPosition{0.0f};
  glm::vec3 AimPosition{0.0f};
  float AimTime = 10.0f;
  float StowDistance = 0.6f;
  bool AimStatus = false;

  // Whether the last check found something nearer than StowDistance in front of the gun.
  bool tooClose() const { return tooClose_; }

  void Start() override;
  void Update() override;
  void Reflect(engine::Archive& a) override;

 private:
  bool tooClose_ = false;
};

class WeaponMovement : public engine::Behaviour {
  ENGINE_TYPE(WeaponMovement, engine::Behaviour)
 public:
  glm::vec3 InitialLocalPosition{0.0f};
  float MaxRoationAngle = 5.0f;
  float RoationMultiplier = 1.0f;
  float RotationY = 0.0f;
  float WeaponSwayRate = 1.0f;
  float WeaponSwayAmplitude = 0.0f;
  float WeaponSwayMovementModifier = 0.0f;
  float X = 0.0f;
  glm::vec3 PreviousPosition{0.0f};

  // A bob by distance walked; nothing calls it, the walk bob is GunMovement's.
  void WeaponSway();

  void Start() override;
  void LateUpdate() override;
  void Reflect(engine::Archive& a) override;
};
