/*
 * Connects the input hub to whichever gun is held. On desktops the mouse buttons are fed into the
 * hub's fire and aim operations each frame; the operations' events come back to the handlers here,
 * which write the values into the parts of the gun. Recoil runs the other way, from the gun to the
 * camera, and is subscribed only between HoldGun and DropCurrentGun. The handlers look the gun up
 * on each call, so a swap needs no new subscription to the hub.
 */
#include "extras/gallery/FPSInputController.h"

#include "engine/core/report.h"
#include "engine/data/archive.h"
#include "engine/input/input.h"
#include "engine/platform/platform.h"
#include "extras/gallery/FPSOperations.h"
#include "world/input/InputManager.h"
#include "world/look/CameraFreeLook.h"

namespace {
// Builds a temporary Platform around the id to reuse its own test, so the hub's platform decides
// and not the machine the game runs on.
bool IsDesktop(int id) {
  engine::Platform p;
  p.id = id;
  return p.isDesktop();
}
}  // namespace

void FPSInputController::Awake() {
  InputManager* hub = InputManager::Instance();
  _inputManager = engine::Ref<InputManager>(hub);
  if (hub) {
    _fpsFireOperation = hub->GetOperation<FPS_Fire_Operation>();
    _fpsAimOperation = hub->GetOperation<FPS_Aim_Operation>();
    _characterMovementOperation = hub->GetOperation<CharacterMovementOperation>();
    _cameraFreeLookOperation = hub->GetOperation<CameraFreeLookOperation>();
    // The four operation pointers are set only together with the hub, which is why later code
    // tests the hub and not each pointer.
    _characterMovementOperation->OnMovementRaw.Add({this, &FPSInputController::OnMovementRaw});
    _fpsFireOperation->OnFire.Add({this, &FPSInputController::OnFire});
    _fpsAimOperation->OnAim.Add({this, &FPSInputController::OnAim});
    _cameraFreeLookOperation->OnFreeLookAxisChanged.Add({this, &FPSInputController::OnLook});
  }
  if (GunController* preset = gunController.get()) {
    // A gun preset in content must be cleared first: HoldGun ignores the gun already recorded, and
    // would then skip the recoil subscription, the hold call and the placing in the hand.
    gunController = nullptr;
    HoldGun(preset);
  }
}

void FPSInputController::OnDestroy() {
  // The operations belong to the hub, so once it is gone the raw pointers must not be touched.
  if (!_inputManager) return;
  _characterMovementOperation->OnMovementRaw.Remove({this, &FPSInputController::OnMovementRaw});
  _fpsFireOperation->OnFire.Remove({this, &FPSInputController::OnFire});
  _fpsAimOperation->OnAim.Remove({this, &FPSInputController::OnAim});
  _cameraFreeLookOperation->OnFreeLookAxisChanged.Remove({this, &FPSInputController::OnLook});
}

void FPSInputController::Update() {
  InputManager* hub = _inputManager.get();
  // Phones fire and aim through their touch buttons only.
  if (!hub || !IsDesktop(hub->Platform())) return;
  const engine::Input& in = engine::Input::Get();
  _fpsFireOperation->InputFire(in.GetMouseButton(0));
  _fpsAimOperation->InputAim(in.GetMouseButton(1));
}

void FPSInputController::OnDisable() { ReleaseGun(); }

void FPSInputController::ReleaseGun() {
  GunController* gun = gunController.get();
  if (!gun) return;
  // Written straight to the gun, because OnFire and OnAim do nothing while the controller is
  // disabled and this also runs from OnDisable.
  if (WeaponRecoil* r = gun->weaponRecoil()) r->GunFireStatus = false;
  SetAim(*gun, false);
}

// A switched-off controller (the player is dead) passes nothing on, also from the touch buttons.
void FPSInputController::OnFire(bool status) {
  if (!enabled()) return;
  if (GunController* gun = gunController.get())
    if (WeaponRecoil* r = gun->weaponRecoil()) r->GunFireStatus = status;
}

void FPSInputController::OnAim(bool status) {
  if (!enabled()) return;
  if (GunController* gun = gunController.get()) SetAim(*gun, status);
}

// Three parts keep their own copy of the aim flag, and each may be absent. Setting them in one
// place keeps them in agreement.
void FPSInputController::SetAim(GunController& gun, bool status) {
  if (GunMovement* m = gun.gunMovement()) m->AimStatus = status;
  if (WeaponAim* a = gun.weaponAim()) a->AimStatus = status;
  if (WeaponSway* s = gun.weaponSway()) s->AimStatus = status;
}

void FPSInputController::OnLook(glm::vec2 axis) {
  if (!enabled()) return;
  if (GunController* gun = gunController.get())
    if (WeaponSway* s = gun->weaponSway()) {
      // The latest axis replaces the former one; nothing is summed up here.
      s->InputX = axis.x;
      s->InputY = axis.y;
    }
}

void FPSInputController::OnMovementRaw(glm::vec2 axis) {
  if (!enabled()) return;
  if (GunController* gun = gunController.get())
    if (GunMovement* m = gun->gunMovement()) {
      m->horizontalRaw = axis.x;
      m->verticalRaw = axis.y;
    }
}

void FPSInputController::OnRecoil(glm::vec2 kick) {
  if (CameraFreeLook* look = cameraFreeLook.get()) {
    // The kick is added to the view, not set: (0.5, 2) adds 0.5 on X and 2 on Y, so successive
    // shots add up.
    look->AddX(kick.x);
    look->AddY(kick.y);
  }
}

void FPSInputController::HoldGun(GunController* gun) {
  // The gun already in the hands stays there (taking it up twice would double its recoil).
  if (!gun || gunController.get() == gun) return;
  // The old gun must go before the new one is recorded, since DropCurrentGun works on
  // gunController and would otherwise drop the gun just taken up.
  if (gunController) DropCurrentGun();
  gunController = engine::Ref<GunController>(gun);
  if (auto* recoil = gun->onGunFireRecoil()) recoil->Add({this, &FPSInputController::OnRecoil});
  gun->OnGunHold();
  if (engine::Object* root = holdGunRoot.get()) {
    engine::Transform& t = gun->transform();
    t.SetParent(&root->transform(), false);
    // Zero offset and identity rotation put the gun exactly on the root. Without a root it counts
    // as held but stays where it was.
    t.localPosition = glm::vec3(0.0f);
    t.localRotation = glm::quat(1, 0, 0, 0);
  }
  engine::Report("gun", "held " + gun->object().name);
}

void FPSInputController::DropCurrentGun() {
  GunController* gun = gunController.get();
  if (!gun) return;
  if (auto* recoil = gun->onGunFireRecoil()) recoil->Remove({this, &FPSInputController::OnRecoil});
  // Needs gunController still set, as ReleaseGun reads it; the field is cleared only further down.
  // A dropped gun thus stops firing and aiming even if the button is still down.
  ReleaseGun();
  gun->transform().SetParent(nullptr, true);
  gun->OnGunDrop();
  gunController = nullptr;
  engine::Report("gun", "dropped " + gun->object().name);
}

void FPSInputController::Reflect(engine::Archive& a) {
  engine::Behaviour::Reflect(a);
  a("gunController", gunController);
  a("cameraFreeLook", cameraFreeLook);
  a("holdGunRoot", holdGunRoot);
}
