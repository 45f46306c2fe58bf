// Narrows a field of view while the zoom input is held, easing there and back each physics step; the
// normal view returns while the player carries an object. The two zooms differ only in whose field of
// view they ease: the main camera's or a virtual camera's lens.
#pragma once

#include "engine/core/ref.h"
#include "engine/scene/object.h"

class CameraZoomOperation;
class InputManager;

class FieldOfViewZoom : public engine::Behaviour {
  ENGINE_TYPE(FieldOfViewZoom, engine::Behaviour)
 public:
  float targetFieldView = 30.0f;  // degrees, while zooming
  float zoomSpeed = 5.0f;

  // The field of view being approached.
  float targetValue() const { return targetValue_; }

  void SetZooming();  // on the zoom input
  void ResetZoom();   // on its release

  float originFieldView() const { return _originFieldView; }

  void Awake() override;
  void LateUpdate() override;
  void FixedUpdate() override;
  void OnDestroy() override;
  void Reflect(engine::Archive& a) override;

 protected:
  // Takes the camera to zoom, when created.
  virtual void TakeCamera() {}
  // The field of view to ease, or nothing without a camera.
  virtual float* FieldOfView() { return nullptr; }

 private:
  float _originFieldView = 0.0f;
  float targetValue_ = 0.0f;
  engine::Ref<InputManager> hub_;
  CameraZoomOperation* _zoomOperation = nullptr;  // owned by the hub
};
