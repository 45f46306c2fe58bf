/*
 * Fires a gun at a set rate while GunFireStatus is on, and kicks it back with each shot. Update
 * gathers time, calls Shoot once the interval has passed, and eases the gun toward its rest
 * position. Shoot tells the recoil listeners, moves the gun, leaves the shot itself to FireShot
 * and reports the outcome. Start must run first, as it sets the interval and the rest position.
 */
#include "extras/gallery/WeaponRecoil.h"

#include <algorithm>
#include <cmath>

#include "engine/core/report.h"
#include "engine/data/archive.h"
#include "engine/platform/platform.h"
#include "engine/scene/world.h"
#include "extras/gallery/Shot.h"

namespace {
float Clamp01(float v) { return std::clamp(v, 0.0f, 1.0f); }
}  // namespace

void WeaponRecoil::Start() {
  InitialPosition = transform().localPosition;
  InitialRotation = transform().localRotation;
  // Float division: 0 shots a minute is an endless wait, so such a gun never fires.
  FireRate = 60.0f / FireRateRPM;
}

void WeaponRecoil::Update() {
  const float dt = engine::time().deltaTime;
  FireTime += dt;
  // Time also gathers while the trigger is up, so after a pause the first shot comes at once. One
  // frame fires one shot at most.
  if (GunFireStatus && FireTime >= FireRate) Shoot();
  engine::Transform& t = transform();
  t.localPosition += (InitialPosition - t.localPosition) * Clamp01(dt * ReturnSmoothAmount);
}

void WeaponRecoil::Shoot() {
  const float dt = engine::time().deltaTime;
  engine::Random& random = engine::Random::Get();
  const float rx = random.Range(MinRecoilX, MaxRecoilX), ry = random.Range(MinRecoilY, MaxRecoilY);
  onGunFireRecoil.Invoke(glm::vec2(-rx, ry));

  engine::Transform& t = transform();
  glm::vec3 kicked(InitialPosition.x, InitialPosition.y, InitialPosition.z - RecoilAmount);
  t.localPosition += (kicked - t.localPosition) * Clamp01(dt * RecoilSmoothAmount);

  // Without a ShootPoint the gun's own transform serves as the muzzle.
  engine::Transform& muzzle = ShootPoint ? ShootPoint->transform() : t;
  const std::string heard = FireShot(
      world(), {muzzle, MuzzleFlash.get(), Bullet.get(), BulletVelocity, RemovalTime, GunShotSource.get()});
  ++shots_;
  engine::Report("shot", heard);

  // Keeps the remainder so the average rate holds: at 600 shots a minute the interval is 0.1 s,
  // and 0.13 leaves 0.03 toward the next shot. Whole intervals missed in a long frame are dropped.
  FireTime = std::fmod(FireTime, FireRate);
}

void WeaponRecoil::Reflect(engine::Archive& a) {
  engine::Behaviour::Reflect(a);
  a("FireRateRPM", FireRateRPM);
  a("MaxRecoilX", MaxRecoilX);
  a("MinRecoilX", MinRecoilX);
  a("MaxRecoilY", MaxRecoilY);
  a("MinRecoilY", MinRecoilY);
  a("RecoilAmount", RecoilAmount);
  a("RecoilSmoothAmount", RecoilSmoothAmount);
  a("ReturnSmoothAmount", ReturnSmoothAmount);
  a("GunShotSource", GunShotSource);
  a("ShootPoint", ShootPoint);
  a("Bullet", Bullet);
  a("MuzzleFlash", MuzzleFlash);
  a("BulletVelocity", BulletVelocity);
  a("RemovalTime", RemovalTime);
  // Written as a negation so that NaN is refused too; 0 passes.
  if (a.reading() && !(FireRateRPM >= 0.0f)) a.Fail("FireRateRPM", "must not be below 0");
}
