/*
 * Moves a virtual camera's field of view between its original value and a zoomed one. Input events
 * and the held-object check only choose targetValue_, while FixedUpdate alone changes the lens, so
 * every switch is eased.
 */
#include "world/view/VirtualCameraZoom.h"

#include <algorithm>

#include "engine/data/archive.h"
#include "engine/scene/world.h"
#include "world/input/InputManager.h"
#include "world/interactive/PickablesController.h"

void VirtualCameraZoom::Awake() {
  _virtualCam = engine::Ref<engine::VirtualCamera>(GetComponent<engine::VirtualCamera>());
  // Read before anything alters the lens, since this is the value that a cancelled zoom returns
  // to.
  if (engine::VirtualCamera* cam = _virtualCam.get()) _originFieldView = cam->lens.fieldOfView;
  if (InputManager* hub = InputManager::Instance()) {
    hub_ = engine::Ref<InputManager>(hub);
    _zoomOperation = hub->GetOperation<CameraZoomOperation>();
    _zoomOperation->OnZooming.Add(engine::Delegate<void()>(this, &VirtualCameraZoom::SetZooming));
    _zoomOperation->OnZoomCancel.Add(engine::Delegate<void()>(this, &VirtualCameraZoom::ResetZoom));
  }
  targetValue_ = _originFieldView;
}

void VirtualCameraZoom::OnDestroy() {
  // The hub may already be gone when the application quits: its operations went with it.
  if (_zoomOperation && hub_) {
    _zoomOperation->OnZooming.Remove(engine::Delegate<void()>(this, &VirtualCameraZoom::SetZooming));
    _zoomOperation->OnZoomCancel.Remove(engine::Delegate<void()>(this, &VirtualCameraZoom::ResetZoom));
  }
  _zoomOperation = nullptr;
}

void VirtualCameraZoom::SetZooming() { targetValue_ = targetFieldView; }
void VirtualCameraZoom::ResetZoom() { targetValue_ = _originFieldView; }

void VirtualCameraZoom::LateUpdate() {
  // Runs every frame while an object is held, so it overrides a zoom already under way. After the
  // object is let go the target stays at the original value until OnZooming fires again.
  if (PickablesController::IsHoldObject()) targetValue_ = _originFieldView;
}

void VirtualCameraZoom::FixedUpdate() {
  engine::VirtualCamera* cam = _virtualCam.get();
  if (!cam) return;
  // The step is a fraction of the remaining gap, capped at 1 to prevent overshoot. With a factor
  // of 0.1, going from 60 to 40 gives 58, then 56.2.
  const float factor = std::clamp(engine::time().fixedDeltaTime * zoomSpeed, 0.0f, 1.0f);
  cam->lens.fieldOfView += (targetValue_ - cam->lens.fieldOfView) * factor;
}

void VirtualCameraZoom::Reflect(engine::Archive& a) {
  engine::Behaviour::Reflect(a);
  a("targetFieldView", targetFieldView);
  a("zoomSpeed", zoomSpeed);
}
