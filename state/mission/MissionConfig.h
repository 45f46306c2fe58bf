// A designer-made task: title and texts, optional add, invalidation and completion chains, designer events
// and code callbacks; `Completed` lives on the asset for the whole run.
#pragma once

#include <string>

#include "engine/data/asset.h"
#include "engine/events/bound.h"
#include "engine/events/delegate.h"
#include "framework/condition/ConditionConfig.h"

class MissionConfig : public engine::Asset {
  ENGINE_TYPE(MissionConfig, engine::Asset)
 public:
  using MissionCallBack = engine::Multicast<MissionConfig*>;

  std::string missionTitle;
  std::string missionIntro;
  std::string completeIntro;
  std::string invalidIntro;
  engine::Ref<ConditionConfig> addCondition;
  engine::Ref<ConditionConfig> invalidCondition;
  engine::Ref<ConditionConfig> compeleteCondition;
  engine::BoundEvent onAddEvent;
  engine::BoundEvent onCompleteEvent;
  engine::BoundEvent onInvalidEvent;
  MissionCallBack onAddCallBack;
  MissionCallBack onCompleteCallBack;  // the manager that added the mission hooks its completion handler here
  MissionCallBack onInvalidCallBack;

  bool Completed() const { return completed_; }
  void SetCompleted(bool value) { completed_ = value; }

  const std::string& MissionTitle() const { return missionTitle; }
  const std::string& MissionIntro() const { return missionIntro; }
  const std::string& CompleteIntro() const { return completeIntro; }
  const std::string& InvalidIntro() const { return invalidIntro; }

  // False when the chain is unset or destroyed, else its answer now.
  bool CanAdded() const;
  bool CanComplete() const;
  bool CanInvalid() const;

  // Designer-bound. Adding: refused while a set add condition fails; otherwise offered to the manager, then
  // Completed is cleared and the add event and callback run (also when the manager already had it).
  void AddThisMission();
  // Only when the completion condition holds and the mission is not completed yet.
  void Complete();
  // The manager drops it when current; the invalid event and callback run either way.
  void RemoveThisMission();

  void Reflect(engine::Archive& a) override;

 private:
  bool completed_ = false;
};
