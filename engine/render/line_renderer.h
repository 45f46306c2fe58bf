// A line strip in the scene: points joined by a flat ribbon that faces the camera.
#pragma once

#include <glm/glm.hpp>
#include <span>
#include <vector>

#include "engine/scene/object.h"

namespace engine {

class LineRenderer final : public Component {
  ENGINE_TYPE(LineRenderer, Component)
 public:
  float width = 0.05f;        // across the ribbon, world units
  glm::vec4 color{1.0f};      // drawn unlit
  bool useWorldSpace = true;  // false: the points move with the object

  int positionCount() const { return int(positions_.size()); }
  glm::vec3 GetPosition(int index) const { return positions_.at(size_t(index)); }
  std::span<const glm::vec3> positions() const { return positions_; }
  void SetPositions(std::vector<glm::vec3> points) { positions_ = std::move(points); }
  // The points where the camera sees them.
  std::vector<glm::vec3> WorldPositions() const;

  void Reflect(Archive& a) override;

 private:
  std::vector<glm::vec3> positions_;
};

}  // namespace engine
