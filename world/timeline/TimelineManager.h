// The scene's cut-scene player: plays a timeline asset on its director and reports the start at once and
// the end once the asset's length of scaled game time has passed since the play.
#pragma once

#include "engine/events/bound.h"
#include "engine/events/delegate.h"
#include "engine/routine/routine.h"
#include "engine/timeline/timeline_director.h"
#include "world/kit/KitHostedSingleton.h"

class TimelineManager final : public KitHostedSingleton<TimelineManager> {
  ENGINE_TYPE(TimelineManager, KitHostedSingleton<TimelineManager>)
 public:
  static constexpr const char* kFullTypeName =
      "GameMain.Scripts.Runtime.Trigger.TimelineManager.TimelineManager";

  engine::Ref<engine::TimelineDirector> director;  // without it every operation does nothing
  engine::BoundEvent OnTimelineStart;
  engine::BoundEvent OnTimelineComplete;
  engine::Multicast<engine::TimelineAsset*> OnTimelineCompleteAction;  // after OnTimelineComplete
  engine::Multicast<engine::TimelineAsset*> OnTimelineStartAction;     // after OnTimelineStart

  // Plays `asset` from its start; a timeline that was playing gets no end report.
  void Play(engine::TimelineAsset* asset);
  // Stops the director and drops the end wait, with no end report.
  void Stop();
  // Whether an end wait runs (a timeline was played and has not yet reported its end).
  bool waiting() const { return waitTimelineCor.running(); }

  void Awake() override;
  void Reflect(engine::Archive& a) override;

 private:
  void StartWaitTimeline();
  void StopWaitTimeline();
  engine::Routine WaitTimeline();

  engine::RoutineHandle waitTimelineCor;
};
