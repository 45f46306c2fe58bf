// Every type the sample room's scene and the player's template name, from the engine up to the world:
// the room's hands, triggers and HUD, its zoom and sounds, and the story events, items, missions and
// scene change its trigger moves on.
#pragma once

#include "engine/register.h"
#include "framework/Register.h"
#include "framework/archive/ArchiveRegister.h"
#include "framework/asset/AssetRegister.h"
#include "state/characteristic/Register.h"
#include "state/ending/EndingRegister.h"
#include "state/inventory/Register.h"
#include "state/message/MessageRegister.h"
#include "state/mission/Register.h"
#include "state/overlay/OverlayRegister.h"
#include "story/Register.h"
#include "world/behaviours/Register.h"
#include "world/camera/Register.h"
#include "world/character/Register.h"
#include "world/hud/Register.h"
#include "world/input/Register.h"
#include "world/interactive/Register.h"
#include "world/look/Register.h"
#include "world/sound/Register.h"
#include "world/trigger/Register.h"
#include "world/utility/Register.h"
#include "world/view/Register.h"

inline void RegisterRoomTypes() {
  engine::RegisterEngineTypes();
  RegisterFrameworkTypes();
  RegisterAssetTypes();  // the registries a save slot kept in the room is restored from
  RegisterArchiveTypes();  // the story their graphs play completes archives
  RegisterStoryTypes();
  RegisterMessageTypes();
  RegisterOverlayTypes();
  RegisterEndingTypes();
  RegisterCharacteristicTypes();
  RegisterMissionTypes();
  RegisterInventoryTypes();
  RegisterInputTypes();
  RegisterCharacterTypes();
  RegisterLookTypes();
  RegisterInteractiveTypes();
  RegisterTriggerTypes();
  RegisterBehaviourTypes();
  RegisterWorldHudTypes();
  RegisterViewTypes();  // the player camera focuses its depth of field
  RegisterUtilityTypes();
  RegisterCameraTypes();
  RegisterWorldSoundTypes();
}
