#include "services/Register.h"

#include "engine/core/type.h"
#include "services/ads/AdsManager.h"
#include "services/vexmora/RoutineRunner.h"
#include "services/vexmora/VexmoraReports.h"

void RegisterServicesTypes() {
  using engine::Types;
  Types::Register<AdsManager>();
  Types::Register<RoutineRunner>();
  // The screens below reach the adverts and the reports through what they own.
  Adverts::SetFinders({[]() -> Adverts* { return AdsManager::Instance(); },
                       []() -> Adverts* { return engine::World::current().FindFirst<AdsManager>(true); }});
  Reports::SetFinder([]() -> Reports* { return VexmoraReports::Get(); });
}
