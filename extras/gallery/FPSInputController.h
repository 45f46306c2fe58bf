// The player's side of the gallery: takes up and drops guns, and passes the fire, aim, look and walk
// input to the gun held; a shot's recoil turns the view.
#pragma once

#include <glm/glm.hpp>

#include "engine/scene/object.h"
#include "extras/gallery/GunController.h"

class CameraFreeLook;
class CameraFreeLookOperation;
class CharacterMovementOperation;
class FPS_Aim_Operation;
class FPS_Fire_Operation;
class InputManager;

class FPSInputController : public engine::Behaviour {
  ENGINE_TYPE(FPSInputController, engine::Behaviour)
 public:
  engine::Ref<GunController> gunController;
  engine::Ref<CameraFreeLook> cameraFreeLook;
  engine::Ref<engine::Object> holdGunRoot;

  void HoldGun(GunController* gun);
  void DropCurrentGun();

  void Awake() override;
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;
  void Reflect(engine::Archive& a) override;

 private:
  void OnFire(bool status);
  void OnAim(bool status);
  void OnLook(glm::vec2 axis);
  void OnMovementRaw(glm::vec2 axis);
  void OnRecoil(glm::vec2 kick);
  // Lets go of the held gun's trigger and sights: input that stops reaching it must not stay pressed.
  void ReleaseGun();
  static void SetAim(GunController& gun, bool status);

  FPS_Fire_Operation* _fpsFireOperation = nullptr;  // owned by the hub
  FPS_Aim_Operation* _fpsAimOperation = nullptr;
  CharacterMovementOperation* _characterMovementOperation = nullptr;
  CameraFreeLookOperation* _cameraFreeLookOperation = nullptr;
  engine::Ref<InputManager> _inputManager;
};
