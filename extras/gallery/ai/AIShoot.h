// The enemy's gun: a flash, a visible bullet, an instant ray that costs what the hit box it meets
// costs, and the sound.
#pragma once

#include "engine/audio/source.h"
#include "engine/data/asset.h"
#include "engine/render/particles.h"
#include "engine/scene/object.h"

class AIShoot : public engine::Behaviour {
  ENGINE_TYPE(AIShoot, engine::Behaviour)
 public:
  engine::Ref<engine::Object> ShootPoint;
  engine::Ref<engine::Template> bulletPrefab;
  engine::Ref<engine::AudioSource> GunShotSource;
  engine::Ref<engine::ParticleSystem> MuzzleFlash;
  float RemovalTime = 1.0f;
  float BulletVelocity = 100.0f;
  float ShootIntervial = 0.3f;

  float removalTime() const { return RemovalTime; }
  float shootIntervial() const { return ShootIntervial; }
  int shotCount() const { return shots_; }

  void Fire();
  void Reflect(engine::Archive& a) override;

 private:
  int shots_ = 0;
};
