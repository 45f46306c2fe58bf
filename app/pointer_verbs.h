// The scripted player's pointer on objects of a scene seen through a fixed camera (the prison's objects,
// a crack in its wall): `press NAME` moves the pointer over the object and clicks it there.
#pragma once

#include "app/script.h"
#include "engine/scene/world.h"

void AddPointerVerbs(engine::World& world, Script& script);
