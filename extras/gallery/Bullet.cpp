/*
 * Moves a bullet a little on every physics step, and schedules an object's removal when its part
 * starts.
 */
#include "extras/gallery/Bullet.h"

#include "engine/data/archive.h"
#include "engine/scene/world.h"

void Bullet::FixedUpdate() {
  engine::Transform& t = cacheTrans ? *cacheTrans : transform();
  // dir is not normalised here, so its length scales the speed.
  t.SetPosition(t.position() + dir * speed * engine::time().fixedDeltaTime);
}

void Bullet::Reflect(engine::Archive& a) {
  engine::Behaviour::Reflect(a);
  a("speed", speed);
  a("dir", dir);
}

void SelfDestroy::Start() { world().Destroy(&object(), kLifeSeconds); }
