/*
 * Turns a list of points into a flat strip by pushing each point half the width to either side,
 * square to both the strip and the view, then joining neighbouring pairs with triangles.
 */
#include "engine/render/line.h"

namespace engine {
namespace {

glm::vec3 Unit(const glm::vec3& v) {
  float len = glm::length(v);
  return len > 1e-6f ? v / len : glm::vec3(0.0f);
}

}  // namespace

MeshData BuildLineRibbon(std::span<const glm::vec3> points, float width, const CameraParams& camera) {
  MeshData m;
  const size_t n = points.size();
  if (n < 2) return m;
  const float half = width * 0.5f;
  glm::vec3 lastSide(0.0f, 1.0f, 0.0f);
  for (size_t i = 0; i < n; ++i) {
    // An end point stands in for its missing neighbour; inner points use the direction between
    // both neighbours.
    glm::vec3 before = points[i > 0 ? i - 1 : i], after = points[i + 1 < n ? i + 1 : i];
    glm::vec3 along = Unit(after - before);
    glm::vec3 sight = camera.orthographic ? camera.forward() : points[i] - camera.position;
    glm::vec3 side = Unit(glm::cross(along, sight));
    // Seen end-on, or at a repeated point, there is no good direction: keep the previous one.
    if (side == glm::vec3(0.0f)) side = lastSide;
    lastSide = side;
    m.positions.push_back(points[i] - side * half);
    m.positions.push_back(points[i] + side * half);
  }
  for (uint32_t i = 0; i + 1 < uint32_t(n); ++i) {
    // Segment 1 has a = 2, giving triangles 2 3 5 and 2 5 4.
    uint32_t a = i * 2;
    m.indices.insert(m.indices.end(), {a, a + 1, a + 3, a, a + 3, a + 2});
  }
  return m;
}

}  // namespace engine
