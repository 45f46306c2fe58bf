// The scene component that bakes the navigation mesh from its scene's static colliders.
#pragma once

#include <string>

#include "engine/navigation/nav_mesh.h"
#include "engine/scene/object.h"

namespace engine {

// Bakes when it starts, so every object of the scene is there; `Bake` again after the walls change.
// The mesh lives while this component is enabled; a later bake by another surface replaces it.
class NavMeshSurface final : public Behaviour {
  ENGINE_TYPE(NavMeshSurface, Behaviour)
 public:
  NavBuildSettings settings;  // its fields sit on the component in content

  // Answers whether a mesh was made; a failure is logged and leaves no mesh.
  bool Bake();
  const std::string& lastError() const { return lastError_; }

  void Start() override;
  void OnDisable() override;
  void Reflect(Archive& a) override;

 private:
  std::string lastError_;
};

}  // namespace engine
