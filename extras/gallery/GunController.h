// A gun of the gallery: held (in the hands, following the player's input) or dropped (a free body).
#pragma once

#include "engine/physics/physics.h"
#include "engine/scene/object.h"
#include "engine/ui/selectable.h"
#include "extras/gallery/WeaponMotion.h"
#include "extras/gallery/WeaponRecoil.h"

class GunController : public engine::Behaviour {
  ENGINE_TYPE(GunController, engine::Behaviour)
 public:
  engine::Ref<WeaponRecoil> _weaponRecoil;
  engine::Ref<GunMovement> _gunMovement;
  engine::Ref<WeaponAim> _weaponAim;
  engine::Ref<WeaponSway> _weaponSway;
  engine::Ref<engine::Object> hands;
  engine::Ref<engine::Rigidbody> gunRig;
  engine::Ref<engine::Collider> gunCollider;
  engine::UiEvent<> OnGunHoldEvent;
  engine::UiEvent<> OnGunDropEvent;

  WeaponRecoil* weaponRecoil() const { return _weaponRecoil.get(); }
  GunMovement* gunMovement() const { return _gunMovement.get(); }
  WeaponAim* weaponAim() const { return _weaponAim.get(); }
  WeaponSway* weaponSway() const { return _weaponSway.get(); }
  // The recoil part's callback (nothing without a recoil part).
  engine::Multicast<glm::vec2>* onGunFireRecoil() const {
    return _weaponRecoil ? &_weaponRecoil->onGunFireRecoil : nullptr;
  }
  bool held() const { return held_; }

  virtual void OnGunDrop();
  virtual void OnGunHold();

  void Start() override;
  void Reflect(engine::Archive& a) override;

 private:
  bool held_ = false;
};
