/*
 * Registers the view behaviours with the engine's type registry, one call per class. A behaviour
 * added to this function needs its header included above as well.
 */
#include "world/view/Register.h"

#include "engine/core/type.h"
#include "world/view/BackgroundController.h"
#include "world/view/DynamicDepthOfFieldController.h"
#include "world/view/GyroPositionOffset.h"
#include "world/view/MobileScreenOrientation.h"
#include "world/view/PixelatedCamera.h"

void RegisterViewTypes() {
  engine::Types::Register<BackgroundController>();
  engine::Types::Register<DynamicDepthOfFieldController>();
  engine::Types::Register<PixelatedCamera>();
  engine::Types::Register<GyroPositionOffset>();
  engine::Types::Register<MobileScreenOrientation>();
}
