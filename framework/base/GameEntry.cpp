/*
 * Defines the event accessor on top of the cached lookup in Find.
 */
#include "framework/base/GameEntry.h"

#include "framework/event/EventComponent.h"

EventComponent* GameEntry::Event() { return Find<EventComponent>(); }
