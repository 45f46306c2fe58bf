// The scripted player's hands (aim, click, pick, inspect, put, drop) and the report lines of what the
// look ray rests on and the tip it shows.
#pragma once

#include <memory>

#include "app/script.h"
#include "engine/scene/world.h"

void AddInteractVerbs(engine::World& world, Script& script);

// Prints "interact: enter NAME" / "interact: leave NAME" and "tip: TEXT" as they change, once a frame.
std::unique_ptr<engine::System> MakeInteractReporter(engine::World& world);
