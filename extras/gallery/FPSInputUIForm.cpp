/*
 * Feeds two on-screen buttons into the fire, aim and zoom operations held by the input hub. Awake
 * fetches the operations and subscribes to the hub and both buttons; OnDestroy removes those same
 * subscriptions. Fire passes press and release on as true and false, while aim flips aimStatus on
 * each press. A missing hub, button or operation is skipped.
 */
#include "extras/gallery/FPSInputUIForm.h"

#include "engine/data/archive.h"
#include "engine/platform/platform.h"
#include "engine/ui/canvas.h"
#include "extras/gallery/FPSOperations.h"
#include "world/input/InputManager.h"
#include "world/input/MobilePressButton.h"

void FPSInputUIForm::Awake() {
  InputManager* hub = InputManager::Instance();
  _inputManager = engine::Ref<InputManager>(hub);
  if (hub) {
    _fireOperation = hub->GetOperation<FPS_Fire_Operation>();
    _aimOperation = hub->GetOperation<FPS_Aim_Operation>();
    _zoomOperation = hub->GetOperation<CameraZoomOperation>();
    hub->OnInputPlatformChanged.Add({this, &FPSInputUIForm::OnPlatformChange});
    // Applies the platform already in force, so the form is right before any change is announced.
    OnPlatformChange(hub->Platform());
  }
  if (MobilePressButton* b = fireButton.get()) {
    b->OnButtonDown.Add({this, &FPSInputUIForm::onFireButtonClickHandler});
    b->OnButtonUp.Add({this, &FPSInputUIForm::onFireButtonUpHandler});
  }
  if (MobilePressButton* b = aimButton.get()) {
    b->OnButtonDown.Add({this, &FPSInputUIForm::onAimButtonClickHandler});
    b->OnButtonUp.Add({this, &FPSInputUIForm::onAimButtonUpHandler});
  }
}

void FPSInputUIForm::OnDestroy() {
  // Goes through the reference kept by Awake, so the handler is removed from the very hub it was
  // added to.
  if (InputManager* hub = _inputManager.get())
    hub->OnInputPlatformChanged.Remove({this, &FPSInputUIForm::OnPlatformChange});
  if (MobilePressButton* b = fireButton.get()) {
    b->OnButtonDown.Remove({this, &FPSInputUIForm::onFireButtonClickHandler});
    b->OnButtonUp.Remove({this, &FPSInputUIForm::onFireButtonUpHandler});
  }
  if (MobilePressButton* b = aimButton.get()) {
    b->OnButtonDown.Remove({this, &FPSInputUIForm::onAimButtonClickHandler});
    b->OnButtonUp.Remove({this, &FPSInputUIForm::onAimButtonUpHandler});
  }
}

void FPSInputUIForm::OnPlatformChange(int platform) {
  const bool phone = platform == engine::platform_id::kIPhone || platform == engine::platform_id::kAndroid;
  if (auto* group = GetComponent<engine::CanvasGroup>()) {
    // All three settings change together: alpha only hides the form, and the other two keep a
    // hidden form from taking presses.
    group->alpha = phone ? 1.0f : 0.0f;
    group->interactable = phone;
    group->blocksRaycasts = phone;
  }
}

void FPSInputUIForm::onFireButtonClickHandler() {
  if (_fireOperation) _fireOperation->OnFire.Invoke(true);
}

void FPSInputUIForm::onFireButtonUpHandler() {
  if (_fireOperation) _fireOperation->OnFire.Invoke(false);
}

void FPSInputUIForm::onAimButtonClickHandler() {
  // The first press sends true and zooms, the second sends false and cancels. The flip comes
  // first, so zoom follows it even without an aim operation.
  aimStatus = !aimStatus;
  if (_aimOperation) _aimOperation->OnAim.Invoke(aimStatus);
  if (!_zoomOperation) return;
  if (aimStatus)
    _zoomOperation->Zoom();
  else
    _zoomOperation->CancelZoom();
}

void FPSInputUIForm::Reflect(engine::Archive& a) {
  engine::Behaviour::Reflect(a);
  a("fireButton", fireButton);
  a("aimButton", aimButton);
}
