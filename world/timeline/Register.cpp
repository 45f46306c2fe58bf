/*
 * Makes the timeline manager and the two relays available to content, and binds by name the
 * operations that wired events may call.
 */
#include "world/timeline/Register.h"

#include "engine/core/type.h"
#include "world/timeline/MetaDialogueEventHandler.h"
#include "world/timeline/TimelineEventHandler.h"
#include "world/timeline/TimelineManager.h"

void RegisterTimelineRelayTypes() {
  engine::Types::Register<TimelineManager>();
  engine::Types::Method<TimelineManager>("Play", &TimelineManager::Play);
  engine::Types::Method<TimelineManager>("Stop", &TimelineManager::Stop);
  engine::Types::Register<TimelineEventHandler>();
  // The overload taking the class name fixes the owning type, and the handler can then be driven
  // without the manager.
  engine::Types::Method<TimelineEventHandler>("OnTimelineStartHandler",
                                              &TimelineEventHandler::OnTimelineStartHandler);
  engine::Types::Method<TimelineEventHandler>("OnTimelineCompleteHandler",
                                              &TimelineEventHandler::OnTimelineCompleteHandler);
  // Registered without methods: its handlers are private and are reached through its own
  // subscriptions.
  engine::Types::Register<MetaDialogueEventHandler>();
}
