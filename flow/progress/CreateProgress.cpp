/*
 * Builds one save slot record from the live state: names, graph and node ids, story variables as
 * JSON text, items, characteristics, missions and the save time. The graph, node, collection and
 * mission line may each be null, which leaves the id at 0 or that part unfilled. The save time
 * comes from the caller; no clock is read here.
 */
#include "flow/progress/CreateProgress.h"

#include "engine/core/log.h"
#include "framework/save/JsonUtil.h"
#include "state/characteristic/CharacteristicCollection.h"
#include "state/characteristic/CharacteristicProgressPart.h"
#include "state/inventory/InventoryProgressPart.h"
#include "state/mission/MissionLine.h"
#include "state/mission/MissionProgressPart.h"
#include "story/narrative/NarrativeGraph.h"
#include "story/narrative/NarrativeNode.h"

Progress CreateProgress(std::string progressName, std::string sceneName, const NarrativeGraph* graph,
                        const NarrativeNode* node, const std::vector<NarrativeData>& narrativeDatas,
                        const std::vector<std::shared_ptr<ItemStack>>& stacks,
                        const CharacteristicCollection* collection, const MissionLine* missionLine,
                        engine::DateTime saveTime) {
  Progress p;
  p.progressName = std::move(progressName);
  p.sceneName = std::move(sceneName);
  p.graphId = graph ? graph->GraphId() : 0;
  p.nodeId = node ? node->NodeId() : 0;
  // Only a ContentError is caught, and it costs the slot its variables alone: everything after
  // this is still filled in.
  try {
    p.narrativeDatasJson = JsonUtil::ToJson(narrativeDatas);
  } catch (const engine::ContentError& e) {
    // Blank text restores nothing, so the variables a later load finds stay as they are.
    engine::LogWarning(std::string("save slot: the story variables cannot be written (") + e.what() + ")");
  }
  p.itemStackDataList = InventoryProgressPart::CreateItemStacks(stacks);
  if (collection)
    p.characteristicDataList = CharacteristicProgressPart::CreateRecords(collection->collection);
  if (missionLine) {
    // Completed missions come first, marked true, and the current ones are appended marked false,
    // so one list holds both.
    p.missionConfigDataList = MissionProgressPart::CreateRecords(missionLine->completeMissions(), true);
    std::vector<MissionConfigData> current =
        MissionProgressPart::CreateRecords(missionLine->currentMissions(), false);
    p.missionConfigDataList.insert(p.missionConfigDataList.end(), current.begin(), current.end());
  }
  p.saveTime = saveTime;
  return p;
}
