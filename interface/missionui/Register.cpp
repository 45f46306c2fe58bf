/*
 * Registers the mission line and the mission panel with the engine's type registry.
 */
#include "interface/missionui/Register.h"

#include "engine/core/type.h"
#include "interface/missionui/MissionDisplayUI.h"
#include "interface/missionui/MissionUIForm.h"

void RegisterMissionUITypes() {
  using engine::Types;
  Types::Register<MissionDisplayUI>();
  Types::Register<MissionUIForm>();
}
