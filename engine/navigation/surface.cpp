/*
 * Bakes the mesh from the static colliders of the surface's scene and hands it to the world's
 * NavSystem, which remembers this surface as the owner.
 */
#include "engine/navigation/surface.h"

#include "engine/core/log.h"
#include "engine/data/archive.h"
#include "engine/navigation/nav_system.h"
#include "engine/navigation/static_geometry.h"

namespace engine {

void NavMeshSurface::Reflect(Archive& a) {
  Behaviour::Reflect(a);
  settings.Reflect(a);
}

void NavMeshSurface::Start() { Bake(); }

void NavMeshSurface::OnDisable() { NavSystem::Of(world()).ClearMesh(this); }

bool NavMeshSurface::Bake() {
  NavSystem& system = NavSystem::Of(world());
  if (!isActiveAndEnabled()) {
    lastError_ = "the surface is switched off";
    LogWarning("navigation: " + object().name + " not baked: " + lastError_);
    return false;
  }
  NavGeometry geometry = GatherStaticGeometry(world(), object().scene());
  // Cleared first, so a good bake leaves no old message behind.
  lastError_.clear();
  std::unique_ptr<NavMeshData> mesh = NavMeshData::Build(geometry, settings, &lastError_);
  if (!mesh) {
    LogWarning("navigation: " + object().name + " not baked: " + lastError_);
    // Drops the current mesh only if this surface made it; another surface's mesh stays.
    system.ClearMesh(this);
    return false;
  }
  system.SetMesh(std::move(mesh), this);
  return true;
}

}  // namespace engine
