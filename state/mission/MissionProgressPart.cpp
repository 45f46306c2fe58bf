/*
 * Saves the scene manager's missions as pairs of asset name and completed flag, and hands them
 * back through the manager's two Init methods. The key is the asset's name, not its missionTitle,
 * so titles can change without touching slots. Without a manager in the scene, each of the three
 * slot operations has nothing to do with missions.
 */
#include "state/mission/MissionProgressPart.h"

#include "engine/scene/world.h"
#include "framework/asset/AssetManager.h"
#include "state/mission/MissionManager.h"

namespace {

// Only looks: MissionManager::Instance() would create a manager where the scene has none, and
// saving would then change the scene.
MissionManager* SceneManager() { return engine::world().FindFirst<MissionManager>(); }

MissionConfig* FindMission(const std::string& name) {
  return AssetManager::FindRegistered<MissionConfig>([&](const MissionConfig& m) { return m.name == name; });
}

}  // namespace

std::vector<MissionConfigData> MissionProgressPart::CreateRecords(
    const std::vector<engine::Ref<MissionConfig>>& missions, bool completed) {
  std::vector<MissionConfigData> out;
  out.reserve(missions.size());
  for (const auto& ref : missions)
    if (const MissionConfig* mission = ref.get()) out.push_back({mission->name, completed});
  return out;
}

void MissionProgressPart::Capture(Progress& slot) const {
  // Cleared before the manager test, so a reused slot does not keep missions from an earlier
  // capture.
  slot.missionConfigDataList.clear();
  const MissionManager* manager = SceneManager();
  if (!manager) return;
  const MissionLine& line = manager->MissionLine();
  slot.missionConfigDataList = CreateRecords(line.completeMissions(), true);
  std::vector<MissionConfigData> current = CreateRecords(line.currentMissions(), false);
  // With A completed and B current, the slot reads A true, B false.
  slot.missionConfigDataList.insert(slot.missionConfigDataList.end(), current.begin(), current.end());
}

std::string MissionProgressPart::Check(const Progress& slot) const {
  if (!SceneManager()) return {};  // nothing would be restored
  for (const MissionConfigData& record : slot.missionConfigDataList)
    if (!FindMission(record.missionName)) return "the scene lists no mission '" + record.missionName + "'";
  return {};
}

void MissionProgressPart::Restore(const Progress& slot) {
  MissionManager* manager = SceneManager();
  // An empty list leaves the manager as it is.
  if (!manager || slot.missionConfigDataList.empty()) return;
  for (const MissionConfigData& record : slot.missionConfigDataList) {
    MissionConfig* mission = FindMission(record.missionName);
    if (!mission) continue;
    if (record.completed)
      manager->InitCompleteMission(mission);
    else
      manager->InitCurrentMission(mission);
  }
}
