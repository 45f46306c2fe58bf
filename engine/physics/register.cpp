/*
 * Registers the 3D physics component types, joints and the pointer handler included, with the type
 * registry; Collider goes in before the shapes and the character body derived from it.
 */
#include "engine/physics/register.h"

#include "engine/physics/joints.h"
#include "engine/physics/physics.h"
#include "engine/physics/pointer.h"

namespace engine {

void RegisterPhysicsTypes() {
  Types::Register<Collider>();
  Types::Register<BoxCollider>();
  Types::Register<SphereCollider>();
  Types::Register<CapsuleCollider>();
  Types::Register<MeshCollider>();
  Types::Register<Rigidbody>();
  Types::Register<CharacterBody>();
  Types::Register<Joint>();
  Types::Register<HingeJoint>();
  Types::Register<ConeTwistJoint>();
  Types::Register<ColliderPointerHandler>();
}

}  // namespace engine
