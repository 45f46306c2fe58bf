// Report lines of what the scene's wiring does to the view and the music: "camera: watching NAME" and
// "camera: back from NAME" around a camera watch, and "music: NAME" when a music starts.
#pragma once

#include <memory>

#include "engine/scene/world.h"

std::unique_ptr<engine::System> MakeSceneReporter(engine::World& world);
