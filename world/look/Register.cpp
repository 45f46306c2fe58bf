/*
 * Adds the free-look camera component to the engine's type registry.
 */
#include "world/look/Register.h"

#include "engine/core/type.h"
#include "world/look/CameraFreeLook.h"

void RegisterLookTypes() { engine::Types::Register<CameraFreeLook>(); }
