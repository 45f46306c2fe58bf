/*
 * Copies the story position and variables from the running player into a save slot, tests a slot,
 * and puts one back. The player runs a copy of a graph, so saving translates the copy and its
 * current node into ids of the registered graph, and loading looks those ids up again. Check
 * changes nothing and returns the reason for a refusal, while Restore silently leaves the player's
 * graph alone when the lookup finds none.
 */
#include "story/narrative/NarrativeProgressPart.h"

#include "engine/core/log.h"
#include "engine/core/white_space.h"
#include "engine/scene/world.h"
#include "framework/asset/AssetManager.h"
#include "framework/save/JsonUtil.h"
#include "story/narrative/NarrativeManager.h"

namespace {

// The authored graph the running copy was made from: the same name once "(Clone)" is taken out.
NarrativeGraph* SourceGraph(const NarrativeGraph& copy) {
  // Repeated marks go too, so "Intro(Clone)(Clone)" is looked up as "Intro". The search resumes at
  // the same position because erasing moves the rest of the name there.
  std::string name = copy.name;
  static constexpr std::string_view kClone = "(Clone)";
  for (size_t at = name.find(kClone); at != std::string::npos; at = name.find(kClone, at))
    name.erase(at, kClone.size());
  return AssetManager::FindRegistered<NarrativeGraph>(
      [&](const NarrativeGraph& g) { return g.name == name; });
}

}  // namespace

NarrativeGraph* NarrativeProgressPart::FindGraph(int graphId) {
  return AssetManager::FindRegistered<NarrativeGraph>(
      [&](const NarrativeGraph& g) { return g.GraphId() == graphId; });
}

void NarrativeProgressPart::Capture(Progress& slot) const {
  // Reset first, so a reused slot keeps no older position when there is no player or graph. Id 0
  // stands for none.
  slot.graphId = slot.nodeId = 0;
  slot.narrativeDatasJson.clear();
  const NarrativeManager* player = engine::world().FindFirst<NarrativeManager>();
  if (!player) return;
  if (const NarrativeGraph* copy = player->Graph()) {
    const NarrativeGraph* graph = SourceGraph(*copy);
    if (!graph)
      engine::LogWarning("save slots: the scene's registry does not list the story graph '" + copy->name +
                         "'; the slot keeps no story position");
    // The guid links a node of the copy to its authored counterpart, whose NodeId is what Check
    // and Restore look up.
    const VisualGraphNode* node =
        graph && copy->CurrentNode() ? graph->FindNodeByGuid(copy->CurrentNode()->internal_guid) : nullptr;
    slot.graphId = graph ? graph->GraphId() : 0;
    slot.nodeId = node ? node->NodeId() : 0;
  }
  // The variables are saved even when no graph runs or its source is not found.
  if (const NarrativeDataBase* store = player->DataBase()) {
    try {
      slot.narrativeDatasJson = JsonUtil::ToJson(store->Datas());
    } catch (const engine::ContentError& e) {
      // Blank text restores nothing, so the variables a later load finds stay as they are.
      engine::LogWarning(std::string("save slots: the story variables cannot be written (") + e.what() + ")");
    }
  }
}

std::string NarrativeProgressPart::Check(const Progress& slot) const {
  if (!engine::IsBlank(slot.narrativeDatasJson)) {
    try {
      // Read only to see whether it throws; the result is dropped.
      JsonUtil::FromJson<std::vector<NarrativeData>>(slot.narrativeDatasJson);
    } catch (const engine::ContentError& e) {
      return std::string("the story variables do not read (") + e.what() + ")";
    }
  }
  if (slot.graphId == 0) return {};  // kept while no story ran: the scene's own start plays
  const NarrativeGraph* graph = FindGraph(slot.graphId);
  if (!graph) return "the scene lists no story graph " + std::to_string(slot.graphId);
  if (slot.nodeId != 0 && !engine::Cast<DisplayNode>(graph->FindNodeById(slot.nodeId)))
    return "the story graph '" + graph->name + "' has no display node " + std::to_string(slot.nodeId);
  return {};
}

void NarrativeProgressPart::Restore(const Progress& slot) {
  NarrativeManager* player = NarrativeManager::Instance();
  // The variables go in before the graph is entered, so what entering reads from the store is the
  // slot's.
  if (!engine::IsBlank(slot.narrativeDatasJson)) {
    if (NarrativeDataBase* store = player->DataBase())
      store->InitData(slot.narrativeDatasJson);
    else
      engine::LogWarning(
          "save slots: the story player has no variable store; the slot's variables are dropped");
  }
  NarrativeGraph* graph = slot.graphId != 0 ? FindGraph(slot.graphId) : nullptr;
  if (!graph) return;
  player->RestoreNarrativeGraph(graph, engine::Cast<DisplayNode>(graph->FindNodeById(slot.nodeId)));
}
