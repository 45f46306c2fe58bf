/*
 * Registers the scene component with the engine's type registry.
 */
#include "framework/scene/SceneRegister.h"

#include "framework/scene/SceneComponent.h"

void RegisterSceneTypes() { engine::Types::Register<SceneComponent>(); }
