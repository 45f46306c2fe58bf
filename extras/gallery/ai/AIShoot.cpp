/*
 * Fire passes one shot to FireShot, counts it and reports the text it returns; the pace is the
 * caller's business.
 */
#include "extras/gallery/ai/AIShoot.h"

#include "engine/core/report.h"
#include "engine/data/archive.h"
#include "engine/scene/world.h"
#include "extras/gallery/Shot.h"

void AIShoot::Fire() {
  // Without a ShootPoint the shot leaves from this object's own transform.
  engine::Transform& muzzle = ShootPoint ? ShootPoint->transform() : transform();
  const std::string heard = FireShot(world(), {muzzle, MuzzleFlash.get(), bulletPrefab.get(), BulletVelocity,
                                               RemovalTime, GunShotSource.get()});
  ++shots_;
  engine::Report("enemy shot", heard);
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
  // Written as a negation so that NaN fails too. NPCController waits this long between shots.
  if (a.reading() && !(ShootIntervial > 0.0f)) a.Fail("ShootIntervial", "must be above 0");
}
