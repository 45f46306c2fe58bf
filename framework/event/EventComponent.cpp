#include "framework/event/EventComponent.h"

void EventComponent::Awake() {
  // A reloaded entry scene brings a second bus: the kept one stays.
  for (EventComponent* other : world().FindAll<EventComponent>())
    if (other != this && other->object().scene() == &world().keptScene()) {
      world().DestroyImmediate(&object());
      return;
    }
  world().KeepAcrossLoads(object());
}
