// 3D physics: rigid bodies, colliders, a character capsule, queries, layers, triggers and contacts.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <limits>
#include <optional>
#include <vector>

#include "engine/core/ref.h"
#include "engine/events/delegate.h"
#include "engine/scene/object.h"

namespace engine {

class PhysicsSim;
class Rigidbody;

constexpr uint32_t kAllLayers = 0xffffffffu;
constexpr int kIgnoreRaycastLayer = 2;
// What queries see when the caller names no mask: everything but the ignore-raycast layer.
constexpr uint32_t kDefaultRaycastLayers = ~(1u << kIgnoreRaycastLayer);

enum class ForceMode { Force = 0, Impulse = 1, VelocityChange = 2, Acceleration = 5 };

// What a rigid body may not do: the simulation keeps those parts of its motion at zero. A bit mask.
enum RigidbodyConstraints : uint32_t {
  kConstraintsNone = 0,
  kFreezePositionX = 2,
  kFreezePositionY = 4,
  kFreezePositionZ = 8,
  kFreezeRotationX = 16,
  kFreezeRotationY = 32,
  kFreezeRotationZ = 64,
  kFreezePosition = 14,
  kFreezeRotation = 112,
  kFreezeAll = 126,
};

// What a character move touched.
enum CollisionFlags : uint32_t {
  kCollisionNone = 0,
  kCollisionSides = 1,
  kCollisionAbove = 2,
  kCollisionBelow = 4
};

// Base of the shapes that take part in the simulation and in queries.
class Collider : public Component {
  ENGINE_TYPE(Collider, Component)
 public:
  ~Collider() override;
  void Reflect(Archive& a) override;
  void OnEnable() override;
  void OnDisable() override;

  glm::vec3 center{0.0f};  // in the object's local space
  bool isTrigger = false;

  // The rigid body on the same object, if any.
  Rigidbody* attachedRigidbody() const;

 protected:
  friend class PhysicsSim;
  PhysicsSim* sim_ = nullptr;  // set while the collider takes part
};

class BoxCollider : public Collider {
  ENGINE_TYPE(BoxCollider, Collider)
 public:
  void Reflect(Archive& a) override;
  glm::vec3 size{1.0f};
};

class SphereCollider : public Collider {
  ENGINE_TYPE(SphereCollider, Collider)
 public:
  void Reflect(Archive& a) override;
  float radius = 0.5f;
};

class MeshAsset;

// Triangles of a mesh asset as a collider, in the object's scale. Static (or kinematic) it is the
// mesh itself; on a body the simulation moves, or with `convex` set, it is the mesh's convex hull.
class MeshCollider : public Collider {
  ENGINE_TYPE(MeshCollider, Collider)
 public:
  void Reflect(Archive& a) override;
  Ref<MeshAsset> sharedMesh;  // "mesh" in content
  bool convex = false;
};

class CapsuleCollider : public Collider {
  ENGINE_TYPE(CapsuleCollider, Collider)
 public:
  void Reflect(Archive& a) override;
  float radius = 0.5f;
  float height = 2.0f;  // end to end, caps included
  int direction = 1;    // axis: 0 x, 1 y, 2 z
};

// A body the simulation moves (or, kinematic, one that code moves and others bump into).
class Rigidbody : public Component {
  ENGINE_TYPE(Rigidbody, Component)
 public:
  ~Rigidbody() override;
  void Reflect(Archive& a) override;
  void OnEnable() override;
  void OnDisable() override;

  float mass = 1.0f;
  float drag = 0.0f;
  float angularDrag = 0.05f;
  bool useGravity = true;
  bool isKinematic = false;
  uint32_t constraints = kConstraintsNone;  // RigidbodyConstraints bits

  bool freezeRotation() const { return (constraints & kFreezeRotation) == kFreezeRotation; }
  void SetFreezeRotation(bool freeze) {
    constraints = freeze ? (constraints | kFreezeRotation) : (constraints & ~uint32_t(kFreezeRotation));
  }

  glm::vec3 velocity() const { return velocity_; }
  void SetVelocity(const glm::vec3& v);
  glm::vec3 angularVelocity() const { return angularVelocity_; }  // radians per second
  void SetAngularVelocity(const glm::vec3& w);
  void AddForce(const glm::vec3& force, ForceMode mode = ForceMode::Force);
  // A turn about the body's centre of mass, in world axes; the body's inertia shares it out unless
  // the mode is a change of angular velocity or acceleration.
  void AddTorque(const glm::vec3& torque, ForceMode mode = ForceMode::Force);
  // Kinematic bodies travel there during the next physics step; others are placed there.
  void MovePosition(const glm::vec3& p);
  void MoveRotation(const glm::quat& q);
  glm::vec3 position() const;
  glm::quat rotation() const;
  void WakeUp();
  bool IsSleeping() const;

 private:
  friend class PhysicsSim;
  PhysicsSim* sim_ = nullptr;
  glm::vec3 velocity_{0.0f};
  glm::vec3 angularVelocity_{0.0f};
  glm::vec3 force_{0.0f};          // accumulated for the next step
  glm::vec3 torque_{0.0f};         // accumulated for the next step
  glm::vec3 torqueImpulse_{0.0f};  // applied as the next step begins
  glm::vec3 angularAcceleration_{0.0f};
  glm::vec3 stepVelocity_{0.0f};  // as the last step began: what contacts report
  std::optional<glm::vec3> targetPosition_;
  std::optional<glm::quat> targetRotation_;
  bool wake_ = false;
};

// A collider a character move ran into.
struct ControllerColliderHit {
  Ref<Collider> collider;
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f};         // of the surface, toward the character
  glm::vec3 moveDirection{0.0f};  // of the move, unit length (zero for a move without length)
  float moveLength = 0.0f;        // how far the move went
};

// A capsule that code moves by displacements; it slides along walls, climbs small steps and
// stays off slopes steeper than its limit. Not pushed by the simulation.
class CharacterBody : public Collider {
  ENGINE_TYPE(CharacterBody, Collider)
 public:
  void Reflect(Archive& a) override;

  float radius = 0.5f;
  float height = 2.0f;
  float slopeLimit = 45.0f;  // degrees
  float stepOffset = 0.3f;
  float skinWidth = 0.08f;
  float minMoveDistance = 0.001f;

  // Moves by `displacement` at once; answers (and keeps) what the move touched.
  uint32_t Move(const glm::vec3& displacement);
  bool isGrounded() const { return (flags_ & kCollisionBelow) != 0; }
  uint32_t collisionFlags() const { return flags_; }
  glm::vec3 velocity() const { return velocity_; }  // of the last move, per second

  // What the last move touched, each collider once, in the order the move met them.
  const std::vector<ControllerColliderHit>& lastHits() const { return hits_; }
  // Raised for each of those, in that order, before Move returns.
  Multicast<const ControllerColliderHit&> onColliderHit;

 private:
  friend class PhysicsSim;
  uint32_t flags_ = kCollisionNone;
  glm::vec3 velocity_{0.0f};
  std::vector<ControllerColliderHit> hits_;
};

struct RaycastHit {
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f};
  float distance = 0.0f;
  Collider* collider = nullptr;
  Rigidbody* rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }
  // What was hit: the object of the rigid body the collider belongs to, else the collider's own, so
  // a body built of child colliders answers as one thing.
  Object* object() const;
  Transform* transform() const { return collider ? &object()->transform() : nullptr; }
};

struct ContactPoint {
  glm::vec3 point{0.0f};
  glm::vec3 normal{0.0f};  // pointing from the other collider toward this one
  float separation = 0.0f;
  float impulse = 0.0f;  // solved in the step the contact was reported for, along the normal
};

// A contact between two colliders, as seen from one of them: the fields describe the other one.
struct Collision {
  Collider* collider = nullptr;
  Rigidbody* rigidbody = nullptr;
  glm::vec3 relativeVelocity{0.0f};  // receiver's velocity minus the other's, as the step began
  std::vector<ContactPoint> contacts;
  glm::vec3 impulse{0.0f};  // pushing the receiver, solved in this step (its first one, at enter)
  Object& object() const { return collider->object(); }
  Transform& transform() const { return collider->transform(); }
};

// Queries and settings of the current world's simulation.
class Physics {
 public:
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();

  static glm::vec3 gravity();
  static void SetGravity(const glm::vec3& g);
  // The layer-pair table: pairs marked ignored neither collide nor report contacts.
  static void IgnoreLayerCollision(int a, int b, bool ignore = true);
  static bool GetIgnoreLayerCollision(int a, int b);

  // The nearest hit along the ray within `maxDistance`; `direction` need not be of unit length.
  static std::optional<RaycastHit> Raycast(const glm::vec3& origin, const glm::vec3& direction,
                                           float maxDistance = kInfinity,
                                           uint32_t layerMask = kDefaultRaycastLayers,
                                           bool hitTriggers = true);
  // Every hit along the ray, nearest first.
  static std::vector<RaycastHit> RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                            float maxDistance = kInfinity,
                                            uint32_t layerMask = kDefaultRaycastLayers,
                                            bool hitTriggers = true);
  // A sphere swept along the ray: the first collider it touches.
  static std::optional<RaycastHit> SphereCast(const glm::vec3& origin, float radius,
                                              const glm::vec3& direction, float maxDistance = kInfinity,
                                              uint32_t layerMask = kDefaultRaycastLayers,
                                              bool hitTriggers = true);
  static std::vector<Collider*> OverlapSphere(const glm::vec3& centre, float radius,
                                              uint32_t layerMask = kAllLayers, bool hitTriggers = true);
  static std::vector<Collider*> OverlapBox(const glm::vec3& centre, const glm::vec3& halfExtents,
                                           const glm::quat& orientation = glm::quat(1, 0, 0, 0),
                                           uint32_t layerMask = kAllLayers, bool hitTriggers = true);
};

}  // namespace engine
