#include "world/timeline/TimelineManager.h"

#include "engine/core/log.h"
#include "engine/platform/platform.h"

void TimelineManager::Awake() {
  // A manager the accessor made in an earlier scene is kept across loads and goes on answering in place
  // of this one, which then plays nothing that the relays hear of.
  TimelineManager* known = Known();
  if (known && known != this && engine::Platform::Get().debugBuild)
    engine::LogWarning("[Singleton] TimelineManager placed in '" + object().name + "' is hidden by '" +
                       known->object().name + "', which the accessor answers");
}

void TimelineManager::Play(engine::TimelineAsset* asset) {
  engine::TimelineDirector* player = director.get();
  if (!player) return;
  Stop();
  player->Play(asset);
  OnTimelineStart.Invoke();
  OnTimelineStartAction.Invoke(player->currentAsset());
  StartWaitTimeline();
}

void TimelineManager::Stop() {
  engine::TimelineDirector* player = director.get();
  if (!player) return;
  player->Stop();
  StopWaitTimeline();
}

void TimelineManager::StartWaitTimeline() {
  StopWaitTimeline();
  waitTimelineCor = StartRoutine(WaitTimeline());
}

void TimelineManager::StopWaitTimeline() {
  if (waitTimelineCor.running()) StopRoutine(waitTimelineCor);
  waitTimelineCor = engine::RoutineHandle();
}

engine::Routine TimelineManager::WaitTimeline() {
  engine::TimelineDirector* player = director.get();
  if (!player) co_return;
  // Timed by the asset, not by the director: a looping or held timeline reports once, at its length.
  engine::Ref<engine::TimelineAsset> played(player->currentAsset());
  const float seconds = float(player->duration());
  co_await engine::WaitSeconds(seconds);
  OnTimelineComplete.Invoke();
  engine::TimelineDirector* now = director.get();
  OnTimelineCompleteAction.Invoke(now ? now->currentAsset() : played.get());
}

void TimelineManager::Reflect(engine::Archive& a) {
  Behaviour::Reflect(a);
  a("director", director);
  a("OnTimelineStart", OnTimelineStart);
  a("OnTimelineComplete", OnTimelineComplete);
}
