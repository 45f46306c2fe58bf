/*
 * Enters the gallery's types in the engine's type registry, then a chosen set of their methods
 * under text names, all in one call. Only what is listed here gets registered by it, so a new
 * gallery type or designer-callable method needs its own line.
 */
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
#include "extras/gallery/ai/AIAgent.h"
#include "extras/gallery/ai/AISensor.h"
#include "extras/gallery/ai/AIShoot.h"
#include "extras/gallery/ai/AimIK.h"
#include "extras/gallery/ai/NPCController.h"
#include "extras/gallery/ai/NPCSpawner.h"
#include "extras/gallery/ai/Ragdoll.h"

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
  Types::Register<AIAgentConfig>();
  Types::Register<AIAgent>();
  Types::Register<AISensor>();
  Types::Register<AIShoot>();
  Types::Register<AimIK>();
  Types::Register<Ragdoll>();
  Types::Register<NPCController>();
  Types::Register<NPCSpawner>();
  // The string is the registered name and stands apart from the C++ one: renaming the member fails
  // to compile here, while a changed string goes unnoticed by the compiler.
  Types::Method("HoldGun", &FPSInputController::HoldGun);
  Types::Method("DropCurrentGun", &FPSInputController::DropCurrentGun);
  // OnGunHold and OnGunDrop are virtual, so a call through these pointers reaches the override of
  // a derived gun.
  Types::Method("OnGunHold", &GunController::OnGunHold);
  Types::Method("OnGunDrop", &GunController::OnGunDrop);
  Types::Method("TakeDamage", &Health::TakeDamage);
  // Raises the death event alone and leaves currentHealth as it is.
  Types::Method("Die", &Health::Die);
  // Shares its name with the Health entry but takes no argument: the amount is the hit box's own
  // damage.
  Types::Method("TakeDamage", &HitBox::TakeDamage);
  // This is the method of WeaponMovement, not the WeaponSway type registered above.
  Types::Method("WeaponSway", &WeaponMovement::WeaponSway);
  Types::Method("Fire", &AIShoot::Fire);
  Types::Method("ActiveRagdoll", &Ragdoll::ActiveRagdoll);
  Types::Method("DeactiveRagdoll", &Ragdoll::DeactiveRagdoll);
  Types::Method("ReSpawnNpc", &NPCSpawner::ReSpawnNpc);
}
