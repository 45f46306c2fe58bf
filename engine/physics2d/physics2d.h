// 2D physics in the x-y plane: rigid bodies, box, circle and edge colliders, triggers, layers,
// surface settings, queries, and contacts reported through the same dispatcher as 3D.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <limits>
#include <vector>

#include "engine/core/enum_values.h"
#include "engine/core/ref.h"
#include "engine/physics/contacts.h"
#include "engine/physics/physics.h"
#include "engine/scene/object.h"

namespace engine {

class PhysicsSim2D;
class Rigidbody2D;

enum class RigidbodyType2D { Dynamic = 0, Kinematic = 1, Static = 2 };
ENGINE_ENUM_VALUES(RigidbodyType2D, Dynamic, Kinematic, Static)

enum class ForceMode2D { Force = 0, Impulse = 1 };

// How a collider's surface grips and bounces.
struct PhysicsMaterial2D {
  float friction = 0.4f;
  float bounciness = 0.0f;  // 0: no bounce, 1: all the speed back
  void Reflect(Archive& a);
  friend bool operator==(const PhysicsMaterial2D&, const PhysicsMaterial2D&) = default;
};

// Base of the 2D shapes. Without a rigid body on its object or above it stands still.
class Collider2D : public Component {
  ENGINE_TYPE(Collider2D, Component)
 public:
  ~Collider2D() override;
  void Reflect(Archive& a) override;
  void OnEnable() override;
  void OnDisable() override;

  glm::vec2 offset{0.0f};  // in the object's local space
  bool isTrigger = false;
  PhysicsMaterial2D sharedMaterial;  // "material" in content

  Rigidbody2D* attachedRigidbody() const;

 protected:
  friend class PhysicsSim2D;
  PhysicsSim2D* sim_ = nullptr;
};

class BoxCollider2D final : public Collider2D {
  ENGINE_TYPE(BoxCollider2D, Collider2D)
 public:
  void Reflect(Archive& a) override;
  glm::vec2 size{1.0f};
};

class CircleCollider2D final : public Collider2D {
  ENGINE_TYPE(CircleCollider2D, Collider2D)
 public:
  void Reflect(Archive& a) override;
  float radius = 0.5f;
};

// A line through its points (two or more), solid from both sides.
class EdgeCollider2D final : public Collider2D {
  ENGINE_TYPE(EdgeCollider2D, Collider2D)
 public:
  void Reflect(Archive& a) override;
  std::vector<glm::vec2> points{{-0.5f, 0.0f}, {0.5f, 0.0f}};
};

// A body in the plane. Dynamic ones the simulation moves; kinematic ones move by their velocity or
// when code moves their transform (others riding on them are carried); static ones stay.
class Rigidbody2D final : public Component {
  ENGINE_TYPE(Rigidbody2D, Component)
 public:
  ~Rigidbody2D() override;
  void Reflect(Archive& a) override;
  void OnEnable() override;
  void OnDisable() override;

  RigidbodyType2D bodyType = RigidbodyType2D::Dynamic;
  float mass = 1.0f;
  float gravityScale = 1.0f;
  float drag = 0.0f;  // linear damping
  float angularDrag = 0.05f;
  bool freezeRotation = false;

  bool isKinematic() const { return bodyType == RigidbodyType2D::Kinematic; }
  glm::vec2 velocity() const;
  void SetVelocity(const glm::vec2& v);
  float angularVelocity() const;  // degrees per second, counter-clockwise
  void SetAngularVelocity(float degrees);
  // A force acts over the next step; an impulse changes the velocity at once by impulse / mass.
  void AddForce(const glm::vec2& force, ForceMode2D mode = ForceMode2D::Force);
  glm::vec2 position() const;
  // Places the body at once (a dynamic or static one); a kinematic one travels there in the next step.
  void MovePosition(const glm::vec2& p);
  void WakeUp();

 private:
  friend class PhysicsSim2D;
  PhysicsSim2D* sim_ = nullptr;
  glm::vec2 velocity_{0.0f};  // until the body is in the simulation
  float angularVelocity_ = 0.0f;
  glm::vec2 force_{0.0f};
  glm::vec2 impulse_{0.0f};
  glm::vec2 stepVelocity_{0.0f};  // as the last step began: what contacts report
};

struct ContactPoint2D {
  glm::vec2 point{0.0f};
  glm::vec2 normal{0.0f};  // pointing from the other collider toward this one
  float separation = 0.0f;
  float normalImpulse = 0.0f;  // solved in the step the contact was reported for
};

// A 2D contact as seen from one side: `collider` is the other one, `otherCollider` the receiver's.
struct Collision2D {
  Collider2D* collider = nullptr;
  Collider2D* otherCollider = nullptr;
  Rigidbody2D* rigidbody = nullptr;
  Rigidbody2D* otherRigidbody = nullptr;
  glm::vec2 relativeVelocity{0.0f};  // receiver's velocity minus the other's, as the step began
  std::vector<ContactPoint2D> contacts;
  glm::vec2 impulse{0.0f};  // pushing the receiver, solved in this step
  Object& object() const { return collider->object(); }
  Transform& transform() const { return collider->transform(); }
};

struct RaycastHit2D {
  glm::vec2 point{0.0f};
  glm::vec2 normal{0.0f};
  float distance = 0.0f;
  float fraction = 0.0f;  // of the ray's length
  Collider2D* collider = nullptr;
  explicit operator bool() const { return collider != nullptr; }
  Rigidbody2D* rigidbody() const { return collider ? collider->attachedRigidbody() : nullptr; }
};

// One touching pair after a 2D step, fed to the shared contact dispatcher.
struct ContactPair2D {
  Ref<Collider2D> a, b;
  const Collider2D* rawA = nullptr;
  const Collider2D* rawB = nullptr;
  bool trigger = false;
  std::vector<ContactPoint2D> contacts;  // as seen from a
  glm::vec2 velocityA{0.0f}, velocityB{0.0f};
};

// Queries and settings of the current world's 2D simulation, stepped at the same fixed step as 3D.
class Physics2D {
 public:
  static constexpr float kInfinity = std::numeric_limits<float>::infinity();

  static glm::vec2 gravity();
  static void SetGravity(const glm::vec2& g);
  // Its own layer-pair table, with the same rules as the 3D one.
  static void IgnoreLayerCollision(int a, int b, bool ignore = true);
  static bool GetIgnoreLayerCollision(int a, int b);

  // The nearest collider the ray meets within `distance` (none: a hit without collider).
  static RaycastHit2D Raycast(const glm::vec2& origin, const glm::vec2& direction, float distance = kInfinity,
                              uint32_t layerMask = kDefaultRaycastLayers, bool hitTriggers = true);
  static std::vector<RaycastHit2D> RaycastAll(const glm::vec2& origin, const glm::vec2& direction,
                                              float distance = kInfinity,
                                              uint32_t layerMask = kDefaultRaycastLayers,
                                              bool hitTriggers = true);
  // Colliders on the mask that overlap the circle, the first one or all of them.
  static Collider2D* OverlapCircle(const glm::vec2& point, float radius, uint32_t layerMask = kAllLayers,
                                   bool hitTriggers = true);
  static std::vector<Collider2D*> OverlapCircleAll(const glm::vec2& point, float radius,
                                                   uint32_t layerMask = kAllLayers, bool hitTriggers = true);
  // Bodies and colliders in the current world's simulation (benchmarks, tests).
  static size_t bodyCount();
};

// The standard delivery: behaviours on each collider's object, and on its body's object, hear the other
// side (OnTrigger*2D for a trigger pair, OnCollision*2D for solids).
void DeliverContact2D(World& world, const ContactPair2D& pair, ContactPhase phase);

void RegisterPhysics2DTypes();

}  // namespace engine
