// Queries on the current world's navigation mesh: paths, the nearest point on the mesh, rays along it.
// The mesh keeps heights in whole cells: its points lie up to one cell height above the floor baked.
#pragma once

#include <glm/glm.hpp>
#include <optional>
#include <vector>

#include "engine/core/enum_values.h"
#include "engine/render/mesh.h"

namespace engine {

class NavMeshData;

enum class NavPathStatus {
  Complete = 0,  // reaches the end point
  Partial = 1,   // ends at the reachable point nearest to it
  Invalid = 2,   // no path: a point is off the mesh, or there is no mesh
};
ENGINE_ENUM_VALUES(NavPathStatus, Complete, Partial, Invalid)

struct NavPath {
  NavPathStatus status = NavPathStatus::Invalid;
  std::vector<glm::vec3> corners;  // the start, each turn and the end, on the mesh
  float length() const;
};

struct NavMeshHit {
  glm::vec3 position{0.0f};
  glm::vec3 normal{0.0f};  // of the mesh edge a ray stopped at (zero for a sampled point)
  float distance = 0.0f;
  bool hit = false;
};

class NavMesh {
 public:
  // Points are looked for within this distance of the mesh, across and up or down.
  static constexpr float kSearchAcross = 2.0f;
  static constexpr float kSearchUp = 4.0f;

  static bool hasMesh();
  static NavPath CalculatePath(const glm::vec3& from, const glm::vec3& to);
  // The point of the mesh nearest to `point`, when one lies within `maxDistance`.
  static std::optional<NavMeshHit> SamplePosition(const glm::vec3& point, float maxDistance);
  // Walks the mesh from `from` toward `to`: `hit` when an edge of the mesh stops it first, with the
  // point reached; otherwise the point under `to`. Nothing when `from` is not near the mesh.
  static std::optional<NavMeshHit> Raycast(const glm::vec3& from, const glm::vec3& to);
  // The baked mesh (nothing before a bake): for tests and tools.
  static const NavMeshData* data();
#ifndef NDEBUG
  // The mesh's polygons as triangles a hair above the floor, to look at in a debug build.
  static MeshData DebugMesh();
#endif
};

}  // namespace engine
