/*
 * Adds the shared trigger base and its two concrete classes to the type registry.
 */
#include "world/trigger/Register.h"

#include "engine/core/type.h"
#include "world/trigger/Trigger.h"

void RegisterTriggerTypes() {
  engine::Types::Register<TriggerBase>();
  // Needs its full name, since plain Trigger here means the game's copy.
  engine::Types::Register<GameMain::Scripts::Runtime::Trigger::Trigger>();
  engine::Types::Register<Trigger>();
}
