// Firing: while the trigger is held a shot leaves every 60 / FireRateRPM seconds (at most one a
// frame). Each shot kicks the gun back and the view up, flashes, throws a visible bullet, hits what a
// ray from the muzzle meets first, and sounds; the gun then eases back to where it rests.
#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/audio/source.h"
#include "engine/data/asset.h"
#include "engine/events/delegate.h"
#include "engine/render/particles.h"
#include "engine/scene/object.h"

class WeaponRecoil : public engine::Behaviour {
  ENGINE_TYPE(WeaponRecoil, engine::Behaviour)
 public:
  glm::quat InitialRotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 InitialPosition{0.0f};
  bool GunFireStatus = false;
  float FireRate = 0.1f;  // seconds between shots, from FireRateRPM at start
  engine::Multicast<glm::vec2> onGunFireRecoil;
  float FireRateRPM = 600.0f;
  float MaxRecoilX = 1.0f, MinRecoilX = 0.5f;
  float MaxRecoilY = 1.0f, MinRecoilY = -1.0f;
  float RecoilAmount = 0.05f;
  float RecoilSmoothAmount = 20.0f;
  float ReturnSmoothAmount = 8.0f;
  float FireTime = 0.0f;
  engine::Ref<engine::AudioSource> GunShotSource;
  engine::Ref<engine::Object> ShootPoint;
  engine::Ref<engine::Template> Bullet;
  engine::Ref<engine::ParticleSystem> MuzzleFlash;
  float BulletVelocity = 60.0f;
  float RemovalTime = 1.0f;

  // Shots fired since start.
  int shotCount() const { return shots_; }

  void Start() override;
  void Update() override;
  void Reflect(engine::Archive& a) override;

 private:
  void Shoot();
  int shots_ = 0;
};
