#include "engine/physics/register.h"

#include "engine/physics/physics.h"

namespace engine {

void RegisterPhysicsTypes() {
  Types::Register<Collider>();
  Types::Register<BoxCollider>();
  Types::Register<SphereCollider>();
  Types::Register<CapsuleCollider>();
  Types::Register<MeshCollider>();
  Types::Register<Rigidbody>();
  Types::Register<CharacterBody>();
}

}  // namespace engine
