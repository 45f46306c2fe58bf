#include "extras/gallery/ai/AIShoot.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/audio/spatial.h"
#include "engine/core/report.h"
#include "engine/data/archive.h"
#include "engine/data/scene_file.h"
#include "engine/physics/physics.h"
#include "engine/scene/world.h"
#include "extras/gallery/Bullet.h"
#include "extras/gallery/Health.h"

void AIShoot::Fire() {
  if (engine::ParticleSystem* flash = MuzzleFlash.get()) flash->Play();
  engine::Transform& muzzle = ShootPoint ? ShootPoint->transform() : transform();
  const glm::vec3 from = muzzle.position(), along = muzzle.forward();
  if (engine::Template* bulletTemplate = bulletPrefab.get()) {
    engine::Object* made = engine::Instantiate(*bulletTemplate);
    engine::Transform& bt = made->transform();
    bt.SetPosition(from);
    bt.SetRotation(muzzle.rotation() * glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
    if (auto* b = made->GetComponent<Bullet>()) {
      b->dir = along;
      b->speed = BulletVelocity;
    }
    world().Destroy(made, RemovalTime);
  }
  std::string heard = "miss";
  if (auto hit = engine::Physics::Raycast(from, along)) {
    if (HitBox* box = hit->collider ? hit->collider->GetComponent<HitBox>() : nullptr) {
      Health* h = box->health.get();
      heard = "hit " + (h ? h->object().name : box->object().name) + " " + box->object().name;
      box->TakeDamage();
    }
  }
  ++shots_;
  engine::Report("enemy shot", heard);
  if (engine::AudioSource* source = GunShotSource.get())
    engine::PlayClipAtPoint(source->clip(), from, source->volume());
}

void AIShoot::Reflect(engine::Archive& a) {
  engine::Behaviour::Reflect(a);
  a("ShootPoint", ShootPoint);
  a("bulletPrefab", bulletPrefab);
  a("GunShotSource", GunShotSource);
  a("MuzzleFlash", MuzzleFlash);
  a("RemovalTime", RemovalTime);
  a("BulletVelocity", BulletVelocity);
  a("ShootIntervial", ShootIntervial);
  if (a.reading() && !(ShootIntervial > 0.0f)) a.Fail("ShootIntervial", "must be above 0");
}
