/*
 * Registers AdsManager and RoutineRunner with the engine's type registry in one call.
 */
#include "services/Register.h"

#include "engine/core/type.h"
#include "services/ads/AdsManager.h"
#include "services/vexmora/RoutineRunner.h"

void RegisterServicesTypes() {
  using engine::Types;
  Types::Register<AdsManager>();
  Types::Register<RoutineRunner>();
}
