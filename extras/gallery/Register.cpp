#include "extras/gallery/Register.h"

#include "engine/core/type.h"
#include "extras/gallery/Bullet.h"
#include "extras/gallery/FPSInputController.h"
#include "extras/gallery/FPSInputUIForm.h"
#include "extras/gallery/GunController.h"
#include "extras/gallery/Health.h"
#include "extras/gallery/HealthDisplay.h"
#include "extras/gallery/PlayerDeathAndRespawn.h"
#include "extras/gallery/WeaponMotion.h"
#include "extras/gallery/WeaponRecoil.h"

void RegisterGalleryTypes() {
  using engine::Types;
  Types::Register<Bullet>();
  Types::Register<SelfDestroy>();
  Types::Register<Health>();
  Types::Register<HitBox>();
  Types::Register<WeaponRecoil>();
  Types::Register<GunMovement>();
  Types::Register<WeaponSway>();
  Types::Register<WeaponAim>();
  Types::Register<WeaponMovement>();
  Types::Register<GunController>();
  Types::Register<FPSInputController>();
  Types::Register<PlayerDeathAndRespawn>();
  Types::Register<PlayerHealthUI>();
  Types::Register<PlayerHurtUIEffect>();
  Types::Register<FPSInputUIForm>();
  Types::Method("HoldGun", &FPSInputController::HoldGun);
  Types::Method("DropCurrentGun", &FPSInputController::DropCurrentGun);
  Types::Method("OnGunHold", &GunController::OnGunHold);
  Types::Method("OnGunDrop", &GunController::OnGunDrop);
  Types::Method("TakeDamage", &Health::TakeDamage);
  Types::Method("Die", &Health::Die);
  Types::Method("TakeDamage", &HitBox::TakeDamage);
  Types::Method("WeaponSway", &WeaponMovement::WeaponSway);
}
