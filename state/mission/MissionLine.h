// The scene's current and completed missions.
#pragma once

#include <vector>

#include "engine/core/ref.h"
#include "state/mission/MissionConfig.h"

// Holds two lists of mission references, current and completed, and tests membership by comparing
// mission addresses. The mutable accessors hand out the lists themselves, and nothing here stops a
// mission from being in both lists or twice in one, so a caller must test before it appends. Null
// counts as in neither list.
class MissionLine {
 public:
  std::vector<engine::Ref<MissionConfig>>& currentMissions() { return currentMissions_; }
  std::vector<engine::Ref<MissionConfig>>& completeMissions() { return completeMissions_; }
  const std::vector<engine::Ref<MissionConfig>>& currentMissions() const { return currentMissions_; }
  const std::vector<engine::Ref<MissionConfig>>& completeMissions() const { return completeMissions_; }

  bool IsCurrent(const MissionConfig* config) const { return Contains(currentMissions_, config); }
  bool IsCompleted(const MissionConfig* config) const { return Contains(completeMissions_, config); }

 private:
  static bool Contains(const std::vector<engine::Ref<MissionConfig>>& list, const MissionConfig* config) {
    if (!config) return false;
    for (const auto& ref : list)
      if (ref.get() == config) return true;
    return false;
  }
  std::vector<engine::Ref<MissionConfig>> currentMissions_;
  std::vector<engine::Ref<MissionConfig>> completeMissions_;
};
