/*
 * Carries out one shot from the muzzle: flash, visible bullet, hit test, sound. The bullet gets a
 * direction and a speed here, but the damage comes from the ray, through the hit box it meets.
 * Flash, bullet and sound are each left out when their pointer is null.
 */
#include "extras/gallery/Shot.h"

#include <glm/gtc/quaternion.hpp>

#include "engine/audio/spatial.h"
#include "engine/data/scene_file.h"
#include "engine/physics/physics.h"
#include "engine/render/particles.h"
#include "engine/scene/world.h"
#include "extras/gallery/Bullet.h"
#include "extras/gallery/Health.h"

std::string FireShot(engine::World& world, const ShotSetup& shot) {
  if (shot.flash) shot.flash->Play();
  const glm::vec3 from = shot.muzzle.position(), along = shot.muzzle.forward();
  if (shot.bullet) {
    engine::Object* made = engine::Instantiate(*shot.bullet);
    engine::Transform& bt = made->transform();
    bt.SetPosition(from);
    // Multiplied on the right, so the quarter turn is about the muzzle's own Y axis; the flight
    // direction is not turned.
    bt.SetRotation(shot.muzzle.rotation() * glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 1, 0)));
    if (auto* b = made->GetComponent<Bullet>()) {
      b->dir = along;
      b->speed = shot.bulletVelocity;
    }
    world.Destroy(made, shot.removalTime);
  }
  std::string heard = "miss";
  if (auto hit = engine::Physics::Raycast(from, along)) {
    // A collider without a HitBox beside it, such as a plain wall, still reports "miss".
    if (HitBox* box = hit->collider ? hit->collider->GetComponent<HitBox>() : nullptr) {
      Health* h = box->health.get();
      // A hit box without health gives its own name twice, as in "hit Head Head".
      heard = "hit " + (h ? h->object().name : box->object().name) + " " + box->object().name;
      box->TakeDamage();
    }
  }
  if (shot.sound) engine::PlayClipAtPoint(shot.sound->clip(), from, shot.sound->volume());
  return heard;
}
