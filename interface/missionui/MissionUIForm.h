// The play screen's mission panel: one line per current mission, and a player message for each addition,
// completion and invalidation.
#pragma once

#include <vector>

#include "engine/data/asset.h"
#include "engine/scene/object.h"
#include "interface/missionui/MissionDisplayUI.h"
#include "state/mission/MissionManager.h"

class MissionUIForm : public engine::Behaviour {
  ENGINE_TYPE(MissionUIForm, engine::Behaviour)
 public:
  engine::Ref<engine::Object> rootTrans;  // the layout parent of the lines
  engine::Ref<engine::Template> missionDisplayUIPrefab;

  const std::vector<engine::Ref<MissionDisplayUI>>& DisplayUis() const { return _displayUis; }

  // A line for each mission of the list.
  void UpdateAllMission(const std::vector<MissionConfig*>& missionConfigs);

  // Listens to the scene's mission manager for the scene's life.
  void Awake() override;
  void Reflect(engine::Archive& a) override;

 private:
  void OnMissionAdded(MissionConfig* config);
  void OnCurrentMissionInit(MissionConfig* config);
  void OnMissionCompleted(MissionConfig* config);
  void OnMissionRemoved(MissionConfig* config);
  // Only with a template and a parent, and when no line shows that mission yet.
  void CreateLine(MissionConfig* config);
  void RemoveLine(MissionConfig* config);

  std::vector<engine::Ref<MissionDisplayUI>> _displayUis;
  engine::Ref<MissionManager> _manager;
};
