/*
 * Keeps the list of unlocked abilities in memory and writes the whole list to the save store on
 * every unlock. Init has to run before the first Unlock: loading replaces the list, and an earlier
 * save would overwrite what was stored.
 */
#include "state/ability/AbilityManager.h"

#include <algorithm>

#include "engine/core/log.h"
#include "framework/base/GameEntry.h"
#include "framework/constant/Constant.h"
#include "framework/event/EventComponent.h"
#include "framework/save/SaveComponent.h"

namespace {
const char* const kKey = Constant::SaveDataConstant::AbilityKey;
}

void AbilityManager::Init() {
  // A damaged stored list reads as empty (the store logs why); start-up must go on either way.
  if (SaveComponent* save = GameEntry::Save(); save && save->HasKey(kKey))
    unlockedAbilities = save->Load<std::vector<Ability>>(kKey);
  // Fired after the load, so subscribers already see the stored unlocks.
  if (EventComponent* bus = GameEntry::Event())
    bus->Fire(AbilityManagerInitSuccessEventArgs{});
  else
    engine::LogWarning("abilities: no event bus; the start-up report is lost");
}

void AbilityManager::Unlock(const Ability& ability) {
  // Names are unique keys here: unlocking "a" twice leaves one entry, the first copy.
  if (!IsUnlocked(ability.name)) unlockedAbilities.push_back(ability);
  SaveUnlock();
}

bool AbilityManager::IsUnlocked(const Ability& ability) const { return IsUnlocked(ability.name); }

bool AbilityManager::IsUnlocked(const std::string& name) const {
  return std::any_of(unlockedAbilities.begin(), unlockedAbilities.end(),
                     [&](const Ability& a) { return a.name == name; });
}

void AbilityManager::SaveUnlock() {
  SaveComponent* save = GameEntry::Save();
  if (!save) {
    engine::LogWarning("abilities: no save component; the unlocked list is not stored");
    return;
  }
  // A failed write leaves the ability unlocked in memory; the next Unlock tries the whole list
  // again.
  if (!save->Save(kKey, unlockedAbilities)) engine::LogError("abilities: the unlocked list was not stored");
}
