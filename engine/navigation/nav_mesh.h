// A baked navigation mesh: tiles of walkable polygons built from triangles, kept as heightfield layers
// so that carving obstacles rebuild only the tiles they touch.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <utility>
#include <vector>

class dtNavMesh;
class dtNavMeshQuery;
class dtTileCache;

namespace engine {

class Archive;

// How the mesh is baked, in world units and degrees. Content sets these on the scene's surface.
struct NavBuildSettings {
  float agentRadius = 0.5f;  // walls are kept this far from the walkable area
  float agentHeight = 2.0f;  // the least clearance under a ceiling
  float maxClimb = 0.4f;     // the highest step walked up
  float maxSlope = 45.0f;    // the steepest walkable surface, degrees
  float cellSize = 0.15f;    // across, per heightfield cell
  float cellHeight = 0.1f;   // up, per heightfield cell
  int tileSize = 32;         // cells along each side of a tile
  void Reflect(Archive& a);
};

// Triangles to bake, in world space; each triangle's front (cross(b - a, c - a)) faces out of the solid.
struct NavGeometry {
  std::vector<float> vertices;  // x, y, z per vertex
  std::vector<int> triangles;   // three vertex indices each
  // Runs of triangles (first, count) that close a convex solid: the bake fills them, where it would
  // otherwise see only their surfaces and a hollow tall enough to walk in.
  std::vector<std::pair<int, int>> solids;
  void Add(const std::vector<glm::vec3>& positions, const std::vector<uint32_t>& indices, const glm::mat4& m,
           bool convexSolid = false);
  size_t triangleCount() const { return triangles.size() / 3; }
  bool empty() const { return triangles.empty(); }
};

// A shape cut out of the mesh while it stands. Boxes turn about the vertical axis only.
struct NavCarve {
  enum Kind { kBox, kCylinder } kind = kBox;
  glm::vec3 center{0.0f};  // a box's centre; a cylinder's bottom centre
  glm::vec3 halfExtents{0.5f};
  float yaw = 0.0f;  // radians about +y, as the engine's transforms turn
  float radius = 0.5f;
  float height = 2.0f;
};

class NavMeshData {
 public:
  ~NavMeshData();
  NavMeshData(const NavMeshData&) = delete;
  NavMeshData& operator=(const NavMeshData&) = delete;

  // Nothing, with `error` set, when the settings are out of range or nothing walkable was found.
  static std::unique_ptr<NavMeshData> Build(const NavGeometry& geometry, const NavBuildSettings& settings,
                                            std::string* error);

  const NavBuildSettings& settings() const { return settings_; }
  dtNavMesh* mesh() const { return mesh_; }
  dtNavMeshQuery* query() const { return query_; }

  // Carving: changes are applied by Update. 0: the obstacle could not be added (too many, or too large).
  uint32_t AddCarve(const NavCarve& carve);
  void RemoveCarve(uint32_t id);
  // Rebuilds the tiles whose obstacles changed; answers whether any was.
  bool Update();

  int tileCount() const { return tileCount_; }
  // Tiles turned into polygons since the bake (the bake's own count first): shows what a carve rebuilt.
  int tilesBuilt() const;
  int polygonCount() const;

 private:
  NavMeshData() = default;
  void Remove(uint32_t obstacleRef);
  struct Parts;
  NavBuildSettings settings_;
  std::unique_ptr<Parts> parts_;
  dtNavMesh* mesh_ = nullptr;
  dtNavMeshQuery* query_ = nullptr;
  dtTileCache* cache_ = nullptr;
  int tileCount_ = 0;
};

}  // namespace engine
