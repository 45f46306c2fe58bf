// Makes the timeline types, and the methods content may call on them, known by name.
#pragma once

namespace engine {
void RegisterTimelineTypes();
}
