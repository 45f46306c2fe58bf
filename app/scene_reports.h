// Report lines of what the scene's wiring does to the view, the music and the background: "camera: watching
// NAME" and "camera: back from NAME" around a camera watch, "music: NAME" when a music starts, and
// "background: NAME shown|hidden" for the background a scene's background switch follows.
#pragma once

#include <memory>

#include "engine/scene/world.h"

std::unique_ptr<engine::System> MakeSceneReporter(engine::World& world);
