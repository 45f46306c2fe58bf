// Something in the way of navigation agents: with carving on it cuts its shape, widened by the agents'
// radius, out of the mesh while it is enabled.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>

#include "engine/core/enum_values.h"
#include "engine/scene/object.h"

namespace engine {

class NavSystem;

class NavMeshObstacle final : public Behaviour {
  ENGINE_TYPE(NavMeshObstacle, Behaviour)
 public:
  enum class Shape { Capsule = 0, Box = 1 };

  Shape shape = Shape::Box;
  glm::vec3 center{0.0f};  // in the object's local space
  glm::vec3 size{1.0f};    // a box's, in the object's scale
  float radius = 0.5f;     // an upright capsule's
  float height = 2.0f;
  // Without carving the obstacle leaves the mesh as it is.
  bool carving = false;

  // Whether its shape is cut out of the mesh now (changes apply at the next navigation step).
  bool isCarved() const { return carveId_ != 0; }

  ~NavMeshObstacle() override;
  void OnEnable() override;
  void OnDisable() override;
  void Reflect(Archive& a) override;

 private:
  friend class NavSystem;
  NavSystem* system_ = nullptr;  // set while it takes part
  uint32_t carveId_ = 0;
  bool refused_ = false;  // the mesh could not take this cut
  // Where the carve was cut, to cut again when the object moves or turns.
  glm::vec3 carvedCenter_{0.0f};
  glm::vec3 carvedSize_{0.0f};
  float carvedYaw_ = 0.0f;
};
ENGINE_ENUM_VALUES(NavMeshObstacle::Shape, Capsule, Box)

}  // namespace engine
