// CPU-side triangle meshes and the generators for the primitive shapes.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <vector>

namespace engine {

// Triangles as index triples. Front faces wind so that cross(b - a, c - a) points out of the
// surface, along the vertex normals. Texture coordinates have (0, 0) at the image's bottom-left.
// normals, uvs, colours and the skin's joints and weights are either empty or one per position.
struct MeshData {
  std::vector<glm::vec3> positions;
  std::vector<glm::vec3> normals;
  std::vector<glm::vec2> uvs;
  std::vector<glm::vec4> colors;
  std::vector<uint32_t> indices;
  // Skinned meshes: up to four joints of the skin per vertex and how much each moves it.
  std::vector<glm::uvec4> joints;
  std::vector<glm::vec4> weights;

  struct Bounds {
    glm::vec3 min{0.0f};
    glm::vec3 max{0.0f};
  };

  size_t vertexCount() const { return positions.size(); }
  size_t triangleCount() const { return indices.size() / 3; }
  // Axis-aligned box around every position; zero-sized at the origin for an empty mesh.
  Bounds bounds() const;
  // Empty when the arrays agree; otherwise what is wrong with them.
  std::string Check() const;
  // Smooth normals from the triangles (area-weighted), replacing any there were.
  void ComputeNormals();
};

// A box centred on the origin: 24 vertices (4 per face, so faces stay flat), 36 indices.
MeshData MakeBox(glm::vec3 size = glm::vec3(1.0f));
// A sphere centred on the origin; `segments` around y, `rings` from pole to pole.
MeshData MakeSphere(float radius = 0.5f, int segments = 24, int rings = 16);
// A capsule along y centred on the origin; `height` is the full length, caps included.
MeshData MakeCapsule(float radius = 0.5f, float height = 2.0f, int segments = 24, int capRings = 8);
// A flat grid in the xz-plane facing +y, `divisions` cells along each side.
MeshData MakePlane(float width = 10.0f, float depth = 10.0f, int divisions = 10);

}  // namespace engine
