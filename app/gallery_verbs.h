// The shooting gallery in scripted runs: the trigger (`fire`, `fire FRAMES`), the sights (`aim on`,
// `aim off`; `aim NAME` still turns the view), and the "target: NAME died" lines.
#pragma once

#include "app/script.h"
#include "engine/scene/world.h"

void AddGalleryVerbs(engine::World& world, Script& script);
