/*
 * Keeps a pool of mission references without duplicates and filters it on request; an entry whose
 * mission is gone stays in the pool and is skipped by the filter.
 */
#include "state/mission/MissionLibrary.h"

void MissionLibrary::AddConfig(MissionConfig* config) {
  if (!config || !config->alive()) return;
  for (const auto& ref : pool)
    if (ref.get() == config) return;
  pool.emplace_back(config);
}

std::vector<MissionConfig*> MissionLibrary::FindResultCanAddedConfigs() const {
  std::vector<MissionConfig*> out;
  for (const auto& ref : pool)
    if (MissionConfig* m = ref.get(); m && m->CanAdded()) out.push_back(m);
  return out;
}

void MissionLibrary::Reflect(engine::Archive& a) {
  Asset::Reflect(a);
  a("pool", pool);
}
