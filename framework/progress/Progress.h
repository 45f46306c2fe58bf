// A save slot: the scene, story position and variables, items, characteristics and missions of a running
// game. Only the record: each saved subsystem fills its own fields (ProgressPart), and the flow's
// CreateProgress makes a whole record from the models, which sit above this layer.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/core/datetime.h"
#include "engine/core/ref.h"
#include "engine/data/archive.h"

struct ItemStackData {
  std::string itemName;  // the item asset's itemName
  int amount = 0;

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
