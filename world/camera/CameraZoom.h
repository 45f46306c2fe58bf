// Narrows the main camera's field of view while the zoom input is held, easing there and back each
// physics step; the normal view returns while the player carries an object.
#pragma once

#include "engine/core/ref.h"
#include "engine/render/scene_components.h"
#include "engine/scene/object.h"

class CameraZoomOperation;
class InputManager;

class CameraZoom : public engine::Behaviour {
  ENGINE_TYPE(CameraZoom, engine::Behaviour)
 public:
  float targetFieldView = 30.0f;  // degrees, while zooming
  float zoomSpeed = 5.0f;

  // The field of view being approached.
  float targetValue() const { return targetValue_; }

  void SetZooming();  // on the zoom input
  void ResetZoom();   // on its release

  float originFieldView() const { return _originFieldView; }
  engine::Camera* camera() const { return _mainCam.get(); }

  void Awake() override;
  void LateUpdate() override;
  void FixedUpdate() override;
  void OnDestroy() override;
  void Reflect(engine::Archive& a) override;

 private:
  engine::Ref<engine::Camera> _mainCam;
  float _originFieldView = 0.0f;
  float targetValue_ = 0.0f;
  engine::Ref<InputManager> hub_;
  CameraZoomOperation* _zoomOperation = nullptr;  // owned by the hub
};
