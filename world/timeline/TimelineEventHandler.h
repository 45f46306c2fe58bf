// Raises designer-wired events when a timeline it lists starts or reports its end on the scene's timeline
// manager.
#pragma once

#include <vector>

#include "engine/events/bound.h"
#include "engine/scene/object.h"
#include "engine/timeline/timeline_asset.h"

class TimelineManager;

class TimelineEventHandler final : public engine::Behaviour {
  ENGINE_TYPE(TimelineEventHandler, engine::Behaviour)
 public:
  std::vector<engine::Ref<engine::TimelineAsset>> timelines;
  engine::BoundEvent OnTimelineStartEvent;
  engine::BoundEvent OnTimelineCompleteEvent;

  // Public, so wired events may call them with an asset too.
  void OnTimelineStartHandler(engine::TimelineAsset* asset);
  void OnTimelineCompleteHandler(engine::TimelineAsset* asset);

  void Start() override;
  void OnDestroy() override;
  void Reflect(engine::Archive& a) override;

 private:
  bool Lists(const engine::TimelineAsset* asset) const;
  // The manager subscribed to: a relay that started without one never subscribes later.
  engine::Ref<TimelineManager> manager_;
};
