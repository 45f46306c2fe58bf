// One line of the mission panel: the mission's title and text.
#pragma once

#include "engine/scene/object.h"
#include "engine/ui/graphic.h"
#include "state/mission/MissionConfig.h"

class MissionDisplayUI : public engine::Behaviour {
  ENGINE_TYPE(MissionDisplayUI, engine::Behaviour)
 public:
  engine::Ref<engine::Text> missionText;

  MissionConfig* Config() const { return config_.get(); }
  void Init(MissionConfig* config);
  // Title and intro into the label, when both label and mission are set.
  void UpdateMissionText();

  void Reflect(engine::Archive& a) override;

 private:
  engine::Ref<MissionConfig> config_;
};
