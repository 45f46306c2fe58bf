/*
 * Registers the mission types, then binds three mission methods to the names content calls them
 * by. Those strings are the link to content: changing one cuts off the content that uses it, even
 * though the C++ still compiles.
 */
#include "state/mission/Register.h"

#include "state/mission/MissionConfig.h"
#include "state/mission/MissionDisplayUI.h"
#include "state/mission/MissionLibrary.h"
#include "state/mission/MissionManager.h"
#include "state/mission/MissionUIForm.h"

void RegisterMissionTypes() {
  using engine::Types;
  Types::Register<MissionConfig>();
  Types::Register<MissionLibrary>();
  Types::Register<MissionManager>();
  Types::Register<MissionDisplayUI>();
  Types::Register<MissionUIForm>();
  // Content adds, completes and invalidates missions directly.
  Types::Method<MissionConfig>("AddThisMission", &MissionConfig::AddThisMission);
  Types::Method<MissionConfig>("Complete", &MissionConfig::Complete);
  Types::Method<MissionConfig>("RemoveThisMission", &MissionConfig::RemoveThisMission);
}
