/*
 * Keeps a line's points as they were given and converts them on request, so a moved object needs
 * no update.
 */
#include "engine/render/line_renderer.h"

#include "engine/data/archive.h"

namespace engine {

std::vector<glm::vec3> LineRenderer::WorldPositions() const {
  if (useWorldSpace) return positions_;
  std::vector<glm::vec3> out;
  out.reserve(positions_.size());
  glm::mat4 m = transform().localToWorld();
  for (const glm::vec3& p : positions_) out.push_back(glm::vec3(m * glm::vec4(p, 1.0f)));
  return out;
}

void LineRenderer::Reflect(Archive& a) {
  Component::Reflect(a);
  a("width", width);
  a("color", color);
  a("useWorldSpace", useWorldSpace);
  a("positions", positions_);
  // Written as a negation so that NaN, which fails every comparison, is refused too; zero passes.
  if (a.reading() && !(width >= 0.0f)) a.Fail("width", "must not be below 0");
}

}  // namespace engine
