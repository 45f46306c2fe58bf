// Zooms the main camera, taken when created.
#pragma once

#include "engine/render/scene_components.h"
#include "world/camera/FieldOfViewZoom.h"

// Points the shared easing of FieldOfViewZoom at the main camera: TakeCamera stores the Ref, and
// FieldOfView hands out the address of the live value, or null without a camera.
class CameraZoom : public FieldOfViewZoom {
  ENGINE_TYPE(CameraZoom, FieldOfViewZoom)
 public:
  engine::Camera* camera() const { return _mainCam.get(); }

 protected:
  void TakeCamera() override { _mainCam = engine::Ref<engine::Camera>(engine::Camera::main()); }
  float* FieldOfView() override {
    engine::Camera* cam = _mainCam.get();
    return cam ? &cam->fieldOfView : nullptr;
  }

 private:
  engine::Ref<engine::Camera> _mainCam;
};
