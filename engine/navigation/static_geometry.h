// The triangles of a scene's static colliders, as the navigation mesh is baked from them.
#pragma once

#include "engine/navigation/nav_mesh.h"

namespace engine {

class Scene;
class World;
class Collider;

// Whether a collider stands still for the bake: solid, switched on, not the character capsule, and on no
// body the simulation moves (kinematic bodies count as standing still).
bool IsStaticForNavigation(const Collider& collider);

// Boxes, spheres, capsules and mesh colliders of `scene` (every loaded scene when nothing) that are static.
NavGeometry GatherStaticGeometry(World& world, const Scene* scene);

}  // namespace engine
