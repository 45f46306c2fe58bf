/*
 * Runs a mission's steps of adding, completing and invalidating: each checks or updates state,
 * then raises the designer event followed by the code callback. The manager is told of additions
 * and removals, while the completed flag stays on the asset.
 */
#include "state/mission/MissionConfig.h"

#include "state/mission/MissionManager.h"

namespace {
bool Holds(const engine::Ref<ConditionConfig>& chain) {
  ConditionConfig* c = chain.get();
  return c && c->Result();
}
}  // namespace

bool MissionConfig::CanAdded() const { return Holds(addCondition); }
bool MissionConfig::CanComplete() const { return Holds(compeleteCondition); }
bool MissionConfig::CanInvalid() const { return Holds(invalidCondition); }

// With no add condition set the mission is added, although CanAdded answers false for it.
void MissionConfig::AddThisMission() {
  // A set chain that is destroyed counts as failing, like an unset one when the pass asks.
  if (addCondition.raw() && !CanAdded()) return;
  MissionManager::Instance()->AddMission(this);
  // Cleared before the add events, so their listeners see a mission still to be done.
  completed_ = false;
  onAddEvent.Invoke();
  onAddCallBack.Invoke(this);
}

void MissionConfig::Complete() {
  if (!CanComplete() || completed_) return;
  onCompleteEvent.Invoke();
  onCompleteCallBack.Invoke(this);
  // Set last, so completion listeners still read Completed as false.
  completed_ = true;
}

void MissionConfig::RemoveThisMission() {
  MissionManager::Instance()->RemoveMission(this);
  onInvalidEvent.Invoke();
  onInvalidCallBack.Invoke(this);
}

void MissionConfig::Reflect(engine::Archive& a) {
  Asset::Reflect(a);
  a("missionTitle", missionTitle);
  a("missionIntro", missionIntro);
  a("completeIntro", completeIntro);
  a("invalidIntro", invalidIntro);
  a("addCondition", addCondition);
  a("invalidCondition", invalidCondition);
  a("compeleteCondition", compeleteCondition);
  a("onAddEvent", onAddEvent);
  a("onCompleteEvent", onCompleteEvent);
  a("onInvalidEvent", onInvalidEvent);
}
