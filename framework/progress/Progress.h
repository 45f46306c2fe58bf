// A save slot: the scene, story position and variables, items, characteristics and missions of a running game.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/datetime.h"
#include "engine/core/ref.h"
#include "engine/data/archive.h"
#include "story/data/NarrativeData.h"

class NarrativeGraph;
class NarrativeNode;
class CharacteristicCollection;
class CharacteristicUnit;
class MissionConfig;
class MissionLine;
struct ItemStack;

struct ItemStackData {
  std::string itemName;  // the item asset's itemName
  int amount = 0;

  // One record per stack, in order; stacks whose item is gone are left out.
  static std::vector<ItemStackData> CreateItemStacks(const std::vector<std::shared_ptr<ItemStack>>& stacks);

  bool operator==(const ItemStackData&) const = default;
  void Reflect(engine::Archive& a) {
    a("itemName", itemName);
    a("amount", amount);
  }
};

struct CharacteristicData {
  std::string name;  // the unit asset's name
  int intvalue = 0;
  float floatvalue = 0;
  std::string stringvalue;
  bool boolvalue = false;

  // One record per unit, in order, all four values copied; unset units are left out.
  static std::vector<CharacteristicData> Create(const std::vector<engine::Ref<CharacteristicUnit>>& units);

  bool operator==(const CharacteristicData&) const = default;
  void Reflect(engine::Archive& a) {
    a("name", name);
    a("intvalue", intvalue);
    a("floatvalue", floatvalue);
    a("stringvalue", stringvalue);
    a("boolvalue", boolvalue);
  }
};

struct MissionConfigData {
  std::string missionName;  // the mission asset's name
  bool completed = false;

  static std::vector<MissionConfigData> Create(const std::vector<engine::Ref<MissionConfig>>& missions, bool completed);

  bool operator==(const MissionConfigData&) const = default;
  void Reflect(engine::Archive& a) {
    a("missionName", missionName);
    a("completed", completed);
  }
};

struct Progress {
  std::string progressName;
  std::string sceneName;
  int graphId = 0;  // NarrativeGraph::GraphId of the playing graph; 0 when none
  int nodeId = 0;   // VisualGraphNode::NodeId of its current node; 0 when none
  std::vector<ItemStackData> itemStackDataList;
  std::string narrativeDatasJson;  // bare array of {"key", "type", "value"}
  // Empty when the slot was made without a collection / mission line; such a slot restores neither.
  std::vector<CharacteristicData> characteristicDataList;
  std::vector<MissionConfigData> missionConfigDataList;  // completed ones first, then current ones
  engine::DateTime saveTime;

  // `graph` may be the authored asset or its running copy: both carry the same identity, as do nodes.
  static Progress Create(std::string progressName, std::string sceneName, const NarrativeGraph* graph,
                         const NarrativeNode* node, const std::vector<NarrativeData>& narrativeDatas,
                         const std::vector<std::shared_ptr<ItemStack>>& stacks, const CharacteristicCollection* collection,
                         const MissionLine* missionLine, engine::DateTime saveTime);

  // `saveTime` as "{0}年…{5}秒" to `detail` parts (1 to 6), numbers without leading zeros; "" otherwise.
  std::string DateTimeToString(int detail) const;

  bool operator==(const Progress&) const = default;
  void Reflect(engine::Archive& a) {
    a("progressName", progressName);
    a("sceneName", sceneName);
    a("graphId", graphId);
    a("nodeId", nodeId);
    a("itemStackDataList", itemStackDataList);
    a("narrativeDatasJson", narrativeDatasJson);
    a("characteristicDataList", characteristicDataList);
    a("missionConfigDataList", missionConfigDataList);
    a("saveTime", saveTime);
  }
};
