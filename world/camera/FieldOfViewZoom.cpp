/*
 * Moves whatever field of view the derived class supplies toward a target chosen by the zoom
 * input. Awake records the normal view and subscribes, the handlers and LateUpdate only set
 * targetValue_, and FixedUpdate does the easing.
 */
#include "world/camera/FieldOfViewZoom.h"

#include <algorithm>

#include "engine/data/archive.h"
#include "engine/scene/world.h"
#include "world/input/InputManager.h"
#include "world/interactive/PickablesController.h"

void FieldOfViewZoom::Awake() {
  // Has to run first, because FieldOfView reads the camera stored here.
  TakeCamera();
  if (float* fov = FieldOfView()) _originFieldView = *fov;
  if (InputManager* hub = InputManager::Instance()) {
    // Lets OnDestroy tell whether the owner of the raw _zoomOperation pointer still lives.
    hub_ = engine::Ref<InputManager>(hub);
    _zoomOperation = hub->GetOperation<CameraZoomOperation>();
    _zoomOperation->OnZooming.Add(engine::Delegate<void()>(this, &FieldOfViewZoom::SetZooming));
    _zoomOperation->OnZoomCancel.Add(engine::Delegate<void()>(this, &FieldOfViewZoom::ResetZoom));
  }
  targetValue_ = _originFieldView;
}

void FieldOfViewZoom::OnDestroy() {
  // The hub may already be gone when the application quits: its operations went with it.
  if (_zoomOperation && hub_) {
    _zoomOperation->OnZooming.Remove(engine::Delegate<void()>(this, &FieldOfViewZoom::SetZooming));
    _zoomOperation->OnZoomCancel.Remove(engine::Delegate<void()>(this, &FieldOfViewZoom::ResetZoom));
  }
  _zoomOperation = nullptr;
}

void FieldOfViewZoom::SetZooming() { targetValue_ = targetFieldView; }
void FieldOfViewZoom::ResetZoom() { targetValue_ = _originFieldView; }

void FieldOfViewZoom::LateUpdate() {
  if (PickablesController::IsHoldObject()) targetValue_ = _originFieldView;
}

void FieldOfViewZoom::FixedUpdate() {
  float* fov = FieldOfView();
  if (!fov) return;
  // At zoomSpeed 5 and a 0.02 s step the factor is 0.1, so 60 degrees heading for 30 becomes 57,
  // then 54.3. The upper bound of 1 prevents overshooting.
  const float factor = std::clamp(engine::time().fixedDeltaTime * zoomSpeed, 0.0f, 1.0f);
  *fov += (targetValue_ - *fov) * factor;
}

void FieldOfViewZoom::Reflect(engine::Archive& a) {
  engine::Behaviour::Reflect(a);
  a("targetFieldView", targetFieldView);
  a("zoomSpeed", zoomSpeed);
}
