// The gallery's touch buttons: fire while pressed, and aim as a toggle that also zooms the view.
// Shown on a phone only; desktops fire and aim with the mouse.
#pragma once

#include "engine/scene/object.h"

class CameraZoomOperation;
class FPS_Aim_Operation;
class FPS_Fire_Operation;
class InputManager;
class MobilePressButton;

class FPSInputUIForm : public engine::Behaviour {
  ENGINE_TYPE(FPSInputUIForm, engine::Behaviour)
 public:
  engine::Ref<MobilePressButton> fireButton;
  engine::Ref<MobilePressButton> aimButton;
  bool aimStatus = false;

  void onFireButtonClickHandler();
  void onFireButtonUpHandler();
  void onAimButtonClickHandler();
  void onAimButtonUpHandler() {}

  void Awake() override;
  void OnDestroy() override;
  void Reflect(engine::Archive& a) override;

 private:
  void OnPlatformChange(int platform);

  FPS_Fire_Operation* _fireOperation = nullptr;  // owned by the hub
  FPS_Aim_Operation* _aimOperation = nullptr;
  CameraZoomOperation* _zoomOperation = nullptr;
  engine::Ref<InputManager> _inputManager;
};
