// The abilities unlocked so far, kept under the save key "Abilities" across playthroughs.
#pragma once

#include <string>
#include <vector>

#include "framework/base/Singleton.h"
#include "state/ability/Ability.h"

class AbilityManager : public Singleton<AbilityManager> {
 public:
  // Copies of the unlocked records, in the order unlocked (rows come and go with their form).
  std::vector<Ability> unlockedAbilities;

  // Loads "Abilities" when stored, then fires AbilityManagerInitSuccessEventArgs on the bus.
  void Init();
  // Appends the ability when no entry has its name; saves the list either way.
  void Unlock(const Ability& ability);
  bool IsUnlocked(const Ability& ability) const;
  // An entry of that exact name (ordinal) is in the list; the entries' flags are not read.
  bool IsUnlocked(const std::string& name) const;
  // Saves the list under "Abilities".
  void SaveUnlock();
};
