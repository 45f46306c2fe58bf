// The missions a scene's manager may add by itself once their add conditions hold, in designer order.
#pragma once

#include <vector>

#include "engine/data/asset.h"
#include "state/mission/MissionConfig.h"

class MissionLibrary : public engine::Asset {
  ENGINE_TYPE(MissionLibrary, engine::Asset)
 public:
  std::vector<engine::Ref<MissionConfig>> pool;

  // Appends a mission not yet in the pool.
  void AddConfig(MissionConfig* config);
  void ClearPool() { pool.clear(); }
  // A new list of the pool's missions whose add condition holds now, in pool order.
  std::vector<MissionConfig*> FindResultCanAddedConfigs() const;

  void Reflect(engine::Archive& a) override;
};
