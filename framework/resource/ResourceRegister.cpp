/*
 * Registers the bundle types, then ResourceComponent, with the engine's type registry.
 */
#include "framework/resource/ResourceRegister.h"

#include "engine/bundle/bundle.h"
#include "framework/resource/ResourceComponent.h"

void RegisterResourceTypes() {
  engine::RegisterBundleTypes();
  engine::Types::Register<ResourceComponent>();
}
