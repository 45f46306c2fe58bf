// The report lines of the scene's cut-scenes: "timeline: NAME started" and "timeline: NAME ended".
#pragma once

#include <memory>

#include "engine/scene/world.h"

// Listens to the timeline manager of the loaded scene, when it has one, until the result is destroyed.
std::unique_ptr<engine::System> MakeTimelineReporter(engine::World& world);
