#include "world/camera/Register.h"

#include "engine/core/type.h"
#include "world/camera/CameraZoom.h"

void RegisterCameraTypes() { engine::Types::Register<CameraZoom>(); }
