/*
 * Registers the mission types, then binds three MissionConfig methods to the names content calls
 * them by; changing one of these strings breaks content that uses it.
 */
#include "state/mission/Register.h"

#include "state/mission/MissionConfig.h"
#include "state/mission/MissionLibrary.h"
#include "state/mission/MissionManager.h"

void RegisterMissionTypes() {
  using engine::Types;
  Types::Register<MissionConfig>();
  Types::Register<MissionLibrary>();
  Types::Register<MissionManager>();
  // Content adds, completes and invalidates missions directly.
  Types::Method<MissionConfig>("AddThisMission", &MissionConfig::AddThisMission);
  Types::Method<MissionConfig>("Complete", &MissionConfig::Complete);
  Types::Method<MissionConfig>("RemoveThisMission", &MissionConfig::RemoveThisMission);
}
