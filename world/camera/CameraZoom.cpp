/*
 * Eases the main camera's field of view toward targetValue_. The zoom operation's two events only
 * choose that target, LateUpdate overrules them while an object is held, and FixedUpdate alone
 * moves the camera. Awake subscribes and OnDestroy undoes it.
 */
#include "world/camera/CameraZoom.h"

#include <algorithm>

#include "engine/data/archive.h"
#include "engine/scene/world.h"
#include "world/input/InputManager.h"
#include "world/interactive/PickablesController.h"

void CameraZoom::Awake() {
  _mainCam = engine::Ref<engine::Camera>(engine::Camera::main());
  if (engine::Camera* cam = _mainCam.get()) _originFieldView = cam->fieldOfView;
  if (InputManager* hub = InputManager::Instance()) {
    hub_ = engine::Ref<InputManager>(hub);
    _zoomOperation = hub->GetOperation<CameraZoomOperation>();
    _zoomOperation->OnZooming.Add(engine::Delegate<void()>(this, &CameraZoom::SetZooming));
    _zoomOperation->OnZoomCancel.Add(engine::Delegate<void()>(this, &CameraZoom::ResetZoom));
  }
  targetValue_ = _originFieldView;
}

void CameraZoom::OnDestroy() {
  // The hub may already be gone when the application quits: its operations went with it.
  if (_zoomOperation && hub_) {
    _zoomOperation->OnZooming.Remove(engine::Delegate<void()>(this, &CameraZoom::SetZooming));
    _zoomOperation->OnZoomCancel.Remove(engine::Delegate<void()>(this, &CameraZoom::ResetZoom));
  }
  _zoomOperation = nullptr;
}

void CameraZoom::SetZooming() { targetValue_ = targetFieldView; }
void CameraZoom::ResetZoom() { targetValue_ = _originFieldView; }

void CameraZoom::LateUpdate() {
  // Runs every frame, so a zoom begun while carrying is overruled; after the drop the view stays
  // normal until OnZooming is raised again.
  if (PickablesController::IsHoldObject()) targetValue_ = _originFieldView;
}

void CameraZoom::FixedUpdate() {
  engine::Camera* cam = _mainCam.get();
  if (!cam) return;
  const float factor = std::clamp(engine::time().fixedDeltaTime * zoomSpeed, 0.0f, 1.0f);
  // Going back from 30 to 60 degrees with a factor of 0.1 gives 33, then 35.7: quick at first,
  // slower near the end.
  cam->fieldOfView += (targetValue_ - cam->fieldOfView) * factor;
}

void CameraZoom::Reflect(engine::Archive& a) {
  engine::Behaviour::Reflect(a);
  a("targetFieldView", targetFieldView);
  a("zoomSpeed", zoomSpeed);
}
