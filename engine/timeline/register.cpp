#include "engine/timeline/register.h"

#include "engine/timeline/timeline_asset.h"
#include "engine/timeline/timeline_director.h"

namespace engine {

void RegisterTimelineTypes() {
  Types::Register<TimelineAsset>();
  Types::Register<TimelineDirector>();
  Types::Method<TimelineDirector>("Play", static_cast<void (TimelineDirector::*)()>(&TimelineDirector::Play));
  Types::Method<TimelineDirector>("Stop", &TimelineDirector::Stop);
}

}  // namespace engine
