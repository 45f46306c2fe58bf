// Designer asset whose predicates and actions over data kept across playthroughs content binds by name.
#pragma once

#include <string>

#include "engine/data/asset.h"

// No fields and no state: every call reads the managers and the save store afresh.
class DataUtility final : public engine::Asset {
  ENGINE_TYPE(DataUtility, engine::Asset)
 public:
  // Predicates for condition links.
  bool EndingCountMoreOrEqualThan(int count);
  bool ArchiveCountMoreOrEqualThan(int count);
  // With no "WatchAdsCount" stored (or no save store), only a count of 0 or less holds.
  bool WatchAdsCountMoreOrEqualThan(int count);
  bool IsAbilityUnlocked(std::string abilityName);

  // Actions for designer events. The scene name is stored under "GameScene" only when the scene component
  // confirms the build has that scene, so a bad name cannot block the main menu's start; a refusal is logged.
  void SaveMainGameScene(std::string saveMainGameGameScene);
  void AddMaxProgressCount();

  void Reflect(engine::Archive& a) override { engine::Asset::Reflect(a); }
};
