// The scene's missions: adds, completes and removes them with five notices, and every tenth frame completes,
// invalidates and adds missions whose conditions have come to hold.
#pragma once

#include "engine/events/delegate.h"
#include "engine/scene/object.h"
#include "state/mission/MissionConfig.h"
#include "state/mission/MissionLibrary.h"
#include "state/mission/MissionLine.h"

class MissionManager : public engine::Behaviour {
  ENGINE_TYPE(MissionManager, engine::Behaviour)
 public:
  using MissionEvent = engine::Multicast<MissionConfig*>;

  engine::Ref<MissionLibrary> library;
  MissionEvent OnCompleteMissionInit;
  MissionEvent OnCurrentMissionInit;
  MissionEvent OnMissionAdded;
  MissionEvent OnMissionCompleted;
  MissionEvent OnMissionRemoved;

  // Never nothing: the cached manager, else the scene's, else a new object "MissionManager" with one.
  static MissionManager* Instance();

  ::MissionLine& MissionLine() { return line_; }
  const ::MissionLine& MissionLine() const { return line_; }
  int CurrentMissionCount() const { return int(line_.currentMissions().size()); }
  int CompleteMissionCount() const { return int(line_.completeMissions().size()); }

  // When neither current nor completed: hook the completion handler, append, announce.
  void AddMission(MissionConfig* config);
  // When current: unhook, take out, announce.
  void RemoveMission(MissionConfig* config);
  // The completion hook: from current to completed, announced.
  void MissionCompletedHandler(MissionConfig* config);
  // Takes the mission out of the current list when there; announces the removal either way.
  void RemoveCurrentMission(MissionConfig* config);
  // Save-slot restore: back as current (hooked) or as completed, without looking at the other list.
  void InitCurrentMission(MissionConfig* config);
  void InitCompleteMission(MissionConfig* config);
  // The pass: current missions last to first (complete, then invalidate), then the library's addable ones.
  void CheckAllCurrentMission();

  // The pass runs in the late phase of frames whose number is a multiple of 10.
  void LateUpdate() override;
  // The hooks it left on shared mission assets go with it.
  void OnDestroy() override;
  void Reflect(engine::Archive& a) override;

 private:
  void Hook(MissionConfig* config);
  void Unhook(MissionConfig* config);
  static void Erase(std::vector<engine::Ref<MissionConfig>>& list, const MissionConfig* config);

  ::MissionLine line_;
  std::vector<engine::Ref<MissionConfig>> hooked_;
};
