// Zooms the lens of the virtual camera on its own object.
#pragma once

#include "engine/render/virtual_camera.h"
#include "world/camera/FieldOfViewZoom.h"

// Points the shared easing of FieldOfViewZoom at a virtual camera's lens: TakeCamera finds the
// component beside it, and an object without one yields null, which makes the base skip its
// easing.
class VirtualCameraZoom final : public FieldOfViewZoom {
  ENGINE_TYPE(VirtualCameraZoom, FieldOfViewZoom)
 public:
  engine::VirtualCamera* virtualCamera() const { return _virtualCam.get(); }

 protected:
  void TakeCamera() override {
    _virtualCam = engine::Ref<engine::VirtualCamera>(GetComponent<engine::VirtualCamera>());
  }
  float* FieldOfView() override {
    engine::VirtualCamera* cam = _virtualCam.get();
    return cam ? &cam->lens.fieldOfView : nullptr;
  }

 private:
  engine::Ref<engine::VirtualCamera> _virtualCam;
};
