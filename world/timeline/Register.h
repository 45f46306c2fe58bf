// Registers the timeline manager and the timeline and meta-dialogue relays by name for content.
#pragma once

void RegisterTimelineRelayTypes();
