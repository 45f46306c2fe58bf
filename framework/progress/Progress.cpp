/*
 * Turns live game objects into plain records of names, ids and values that can be written to the
 * save store. Progress::Create gathers one slot: it takes the ids from the graph and node, the
 * variables as JSON text, and the item, characteristic and mission lists from the builders above
 * it. Null entries are dropped by those builders, so a record list can be shorter than its source.
 * A null graph, node, collection or mission line leaves the matching fields at their defaults.
 */
#include "framework/progress/Progress.h"

#include <climits>

#include "engine/core/log.h"
#include "framework/save/JsonUtil.h"
#include "state/characteristic/CharacteristicCollection.h"
#include "state/inventory/InventoryItem.h"
#include "state/inventory/ItemStack.h"
#include "state/mission/MissionConfig.h"
#include "state/mission/MissionLine.h"
#include "story/narrative/NarrativeGraph.h"
#include "story/narrative/NarrativeNode.h"

// An amount of 12 is kept as 12, while 3000000000 is kept as 2147483647 instead of turning
// negative in the cast.
std::vector<ItemStackData> ItemStackData::CreateItemStacks(const std::vector<std::shared_ptr<ItemStack>>& stacks) {
  std::vector<ItemStackData> out;
  out.reserve(stacks.size());
  for (const auto& stack : stacks) {
    const InventoryItem* item = stack ? stack->Item() : nullptr;
    if (!item) continue;
    // The stored amount is 32-bit signed; a larger stack keeps the most it can say.
    out.push_back({item->itemName, stack->amount > uint32_t(INT_MAX) ? INT_MAX : int(stack->amount)});
  }
  return out;
}

// The name is the key by which a later restore finds the unit again, so renaming a unit asset cuts
// it off from older slots.
std::vector<CharacteristicData> CharacteristicData::Create(const std::vector<engine::Ref<CharacteristicUnit>>& units) {
  std::vector<CharacteristicData> out;
  out.reserve(units.size());
  for (const auto& ref : units)
    if (const CharacteristicUnit* unit = ref.get())
      out.push_back({unit->name, unit->intvalue, unit->floatvalue, unit->stringvalue, unit->boolvalue});
  return out;
}

// The flag comes from the caller, because the list a mission stands in decides its state, not the
// mission asset.
std::vector<MissionConfigData> MissionConfigData::Create(const std::vector<engine::Ref<MissionConfig>>& missions,
                                                         bool completed) {
  std::vector<MissionConfigData> out;
  out.reserve(missions.size());
  for (const auto& ref : missions)
    if (const MissionConfig* mission = ref.get()) out.push_back({mission->name, completed});
  return out;
}

Progress Progress::Create(std::string progressName, std::string sceneName, const NarrativeGraph* graph,
                          const NarrativeNode* node, const std::vector<NarrativeData>& narrativeDatas,
                          const std::vector<std::shared_ptr<ItemStack>>& stacks,
                          const CharacteristicCollection* collection, const MissionLine* missionLine,
                          engine::DateTime saveTime) {
  Progress p;
  p.progressName = std::move(progressName);
  p.sceneName = std::move(sceneName);
  p.graphId = graph ? graph->GraphId() : 0;
  p.nodeId = node ? node->NodeId() : 0;
  // Only the variables are inside the try, so text that cannot be written costs the slot its
  // variables while items, characteristics and missions are still recorded.
  try {
    p.narrativeDatasJson = JsonUtil::ToJson(narrativeDatas);
  } catch (const engine::ContentError& e) {
    // Blank text restores nothing, so the variables a later load finds stay as they are.
    engine::LogWarning(std::string("save slot: the story variables cannot be written (") + e.what() + ")");
  }
  p.itemStackDataList = ItemStackData::CreateItemStacks(stacks);
  if (collection) p.characteristicDataList = CharacteristicData::Create(collection->collection);
  if (missionLine) {
    p.missionConfigDataList = MissionConfigData::Create(missionLine->completeMissions(), true);
    // Two completed missions and one current one give the flags true, true, false, and a restore
    // walks them in that order.
    std::vector<MissionConfigData> current = MissionConfigData::Create(missionLine->currentMissions(), false);
    p.missionConfigDataList.insert(p.missionConfigDataList.end(), current.begin(), current.end());
  }
  p.saveTime = saveTime;
  return p;
}

std::string Progress::DateTimeToString(int detail) const {
  if (detail < 1 || detail > 6) return "";
  const int parts[] = {saveTime.year, saveTime.month, saveTime.day, saveTime.hour, saveTime.minute, saveTime.second};
  static constexpr const char* kUnits[] = {"年", "月", "日", "点", "分", "秒"};
  std::string out;
  for (int i = 0; i < detail; ++i) {
    // The break goes in before the fourth part, so a detail of 3 ends at the day with no trailing
    // newline.
    if (i == 3) out += "\n";  // the time of day goes on its own line
    out += std::to_string(parts[i]);
    out += kUnits[i];
  }
  return out;
}
