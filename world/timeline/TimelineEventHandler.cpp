/*
 * Start hooks the relay to the timeline manager's start and completion delegates, and the asset
 * they carry is looked up in the timelines list before the matching wired event is raised. Content
 * may also call the handlers directly, and the same lookup applies. OnDestroy unhooks the relay
 * from the manager that Start stored.
 */
#include "world/timeline/TimelineEventHandler.h"

#include <algorithm>

#include "world/timeline/TimelineManager.h"

// Matches the asset by identity; null never matches, even when the list has an unset entry.
bool TimelineEventHandler::Lists(const engine::TimelineAsset* asset) const {
  return asset && std::any_of(timelines.begin(), timelines.end(),
                              [&](const engine::Ref<engine::TimelineAsset>& t) { return t.get() == asset; });
}

void TimelineEventHandler::OnTimelineStartHandler(engine::TimelineAsset* asset) {
  if (Lists(asset)) OnTimelineStartEvent.Invoke();
}

// The manager passes the asset its director holds when the wait ends, or the played one if the
// director is gone, so that is the asset looked up here.
void TimelineEventHandler::OnTimelineCompleteHandler(engine::TimelineAsset* asset) {
  if (Lists(asset)) OnTimelineCompleteEvent.Invoke();
}

void TimelineEventHandler::Start() {
  TimelineManager* manager = TimelineManager::Instance();
  if (!manager) return;
  manager_ = engine::Ref<TimelineManager>(manager);
  manager->OnTimelineCompleteAction.Add({this, &TimelineEventHandler::OnTimelineCompleteHandler});
  manager->OnTimelineStartAction.Add({this, &TimelineEventHandler::OnTimelineStartHandler});
}

void TimelineEventHandler::OnDestroy() {
  // The manager subscribed to, not the accessor: asked while its scene unloads, the accessor would make a
  // new manager that outlives the scene.
  TimelineManager* manager = manager_.get();
  if (!manager) return;
  manager->OnTimelineCompleteAction.Remove({this, &TimelineEventHandler::OnTimelineCompleteHandler});
  manager->OnTimelineStartAction.Remove({this, &TimelineEventHandler::OnTimelineStartHandler});
}

void TimelineEventHandler::Reflect(engine::Archive& a) {
  Behaviour::Reflect(a);
  a("timelines", timelines);
  a("OnTimelineStartEvent", OnTimelineStartEvent);
  a("OnTimelineCompleteEvent", OnTimelineCompleteEvent);
}
