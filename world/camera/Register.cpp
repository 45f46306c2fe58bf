#include "world/camera/Register.h"

#include "engine/core/type.h"
#include "world/camera/CameraZoom.h"
#include "world/camera/VirtualCameraZoom.h"

void RegisterCameraTypes() {
  engine::Types::Register<CameraZoom>();
  engine::Types::Register<VirtualCameraZoom>();
}
