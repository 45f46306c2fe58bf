/*
 * Switches a gun between held, with its collider off and its body kinematic, and dropped, with
 * both back in the simulation. Start puts a gun that is not held through the drop path, event
 * included. Each switch raises its event last, so listeners find the new state complete.
 */
#include "extras/gallery/GunController.h"

#include "engine/data/archive.h"

void GunController::Start() {
  // A gun a controller took up before it started stays in the hands; the rest lie where they are.
  if (!held_) OnGunDrop();
}

void GunController::OnGunHold() {
  held_ = true;
  if (engine::Object* h = hands.get()) h->SetActive(true);
  if (engine::Collider* c = gunCollider.get()) c->SetEnabled(false);
  if (engine::Rigidbody* body = gunRig.get()) {
    // Clears the motion of a gun caught in mid-fall before the body turns kinematic.
    body->SetVelocity(glm::vec3(0.0f));
    body->SetAngularVelocity(glm::vec3(0.0f));
    body->useGravity = false;
    body->isKinematic = true;
    body->SetFreezeRotation(true);
  }
  OnGunHoldEvent.Invoke();
}

void GunController::OnGunDrop() {
  held_ = false;
  if (engine::Object* h = hands.get()) h->SetActive(false);
  if (engine::Collider* c = gunCollider.get()) c->SetEnabled(true);
  if (engine::Rigidbody* body = gunRig.get()) {
    body->useGravity = true;
    body->isKinematic = false;
    body->SetFreezeRotation(false);
    // A body at rest may be asleep, and would then hang in the air instead of falling.
    body->WakeUp();
  }
  OnGunDropEvent.Invoke();
}

void GunController::Reflect(engine::Archive& a) {
  engine::Behaviour::Reflect(a);
  a("_weaponRecoil", _weaponRecoil);
  a("_gunMovement", _gunMovement);
  a("_weaponAim", _weaponAim);
  a("_weaponSway", _weaponSway);
  a("hands", hands);
  a("gunRig", gunRig);
  a("gunCollider", gunCollider);
  a("OnGunHoldEvent", OnGunHoldEvent);
  a("OnGunDropEvent", OnGunDropEvent);
}
