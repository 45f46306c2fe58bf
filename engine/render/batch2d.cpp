/*
 * Packs quads into one vertex array and a list of runs over consecutive quads, so a run's first
 * index is firstQuad * 6 in what Indices returns.
 */
#include "engine/render/batch2d.h"

namespace engine {

Quad2D Quad2D::Rect(glm::vec2 min, glm::vec2 max, glm::vec4 color, Texture texture, glm::vec2 uvMin,
                    glm::vec2 uvMax) {
  Quad2D q;
  q.corners = {{
      {{min.x, min.y}, {uvMin.x, uvMin.y}, color},
      {{max.x, min.y}, {uvMax.x, uvMin.y}, color},
      {{max.x, max.y}, {uvMax.x, uvMax.y}, color},
      {{min.x, max.y}, {uvMin.x, uvMax.y}, color},
  }};
  q.texture = texture;
  return q;
}

void Batch2D::Add(const Quad2D& quad) {
  if (quad.clip && quad.clip->empty()) return;
  // Taken before the insert, since quadCount() follows vertices_: with 8 vertices stored, this
  // quad gets index 2.
  auto index = uint32_t(quadCount());
  vertices_.insert(vertices_.end(), quad.corners.begin(), quad.corners.end());
  if (!runs_.empty()) {
    Run& last = runs_.back();
    // Only the newest run can grow: textures A, B, A make three runs, as joining the last to the
    // first would break submission order.
    if (last.texture == quad.texture && last.clip == quad.clip && last.material == quad.material) {
      ++last.quadCount;
      return;
    }
  }
  runs_.push_back({quad.texture, quad.clip, quad.material, index, 1});
}

void Batch2D::Clear() {
  vertices_.clear();
  runs_.clear();
}

std::vector<uint32_t> Batch2D::Indices(size_t quadCount) {
  std::vector<uint32_t> indices;
  indices.reserve(quadCount * 6);
  for (uint32_t q = 0; q < quadCount; ++q) {
    uint32_t b = q * 4;
    indices.insert(indices.end(), {b, b + 1, b + 2, b, b + 2, b + 3});
  }
  return indices;
}

}  // namespace engine
