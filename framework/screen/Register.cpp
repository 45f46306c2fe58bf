/*
 * Registers the screen setter, the reference-resolution component and the lifecycle relay with the
 * engine's type registry in one call.
 */
#include "framework/screen/Register.h"

#include "engine/core/type.h"
#include "framework/screen/AutoReferenceResolution.h"
#include "framework/screen/LifecycleEventRelay.h"
#include "framework/screen/ScreenSetter.h"

void RegisterScreenTypes() {
  engine::Types::Register<ScreenSetter>();
  engine::Types::Register<AutoReferenceResolution>();
  engine::Types::Register<LifecycleEventRelay>();
}
