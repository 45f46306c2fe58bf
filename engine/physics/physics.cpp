/*
 * Runs the 3D physics of a world on Bullet and answers its queries. Components register with the
 * PhysicsSim of their world when enabled; a fixed step then copies the scene into Bullet, makes
 * joints, steps, writes moved bodies back to their transforms and reports contacts. Bullet objects
 * point back to a PhysEntry, through which hits and contacts find their colliders. Between steps,
 * queries sync first when something was added or removed, and a character moves at once by sweeps
 * of its capsule. Velocities and forces wait on the Rigidbody until the next step.
 */
#include "engine/physics/physics.h"

#include <btBulletDynamicsCommon.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <memory>
#include <unordered_map>
#include <utility>

#include "engine/core/log.h"
#include "engine/data/archive.h"
#include "engine/physics/contacts.h"
#include "engine/physics/joints.h"
#include "engine/render/mesh_asset.h"
#include "engine/scene/world.h"

namespace engine {

namespace {

btVector3 Bt(const glm::vec3& v) { return btVector3(v.x, v.y, v.z); }
glm::vec3 Glm(const btVector3& v) { return glm::vec3(v.x(), v.y(), v.z()); }
btQuaternion Bt(const glm::quat& q) { return btQuaternion(q.x, q.y, q.z, q.w); }
glm::quat Glm(const btQuaternion& q) { return glm::quat(q.w(), q.x(), q.y(), q.z()); }

bool Finite(const glm::vec3& v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// A layer outside 0..31 gives no bit, so no mask matches it and the shift stays defined.
uint32_t LayerBit(int layer) { return layer >= 0 && layer < 32 ? (1u << layer) : 0u; }

// Colliders that stand still go in the static group, whose mask leaves out its own group; bodies,
// characters and triggers carried by a body go in the moving one.
constexpr int kStaticGroup = btBroadphaseProxy::StaticFilter;
constexpr int kMovingGroup = btBroadphaseProxy::DefaultFilter;
// Points this close count as touching: resting contacts settle a hair apart.
constexpr float kTouch = 0.005f;
// Rays said to be endless stop here; the worlds are far smaller.
constexpr float kLongestRay = 10000.0f;
// Lower bounds for sizes and masses. A size of 0 would make a degenerate shape, and Bullet reads a
// mass of 0 as a body that cannot be moved.
constexpr float kMinExtent = 1e-4f;
constexpr float kMinMass = 1e-7f;

// The dimensions a shape is built from; a change rebuilds it.
struct ShapeKey {
  // Slots 0-2 hold the scale, 3-5 the centre, 6-8 the dimensions, 9 the trigger flag, 10-12 the
  // position on a body and 13-16 the rotation there, w first. KeyOf leaves 10-16 at zero; SyncBody
  // fills them.
  std::array<float, 17> v{};  // scale, centre, dimensions, trigger; place on a body
  int kind = -1;
  // Compared by address together with the version, so a mesh edited in place also rebuilds the
  // shape.
  const MeshAsset* mesh = nullptr;  // mesh colliders: the triangles, as of `meshVersion`
  uint64_t meshVersion = 0;
  bool hull = false;  // a mesh as its convex hull
  bool operator==(const ShapeKey&) const = default;
};

// A triangle mesh shape that owns its triangles (Bullet's shape only points at them).
struct TriangleData {
  std::unique_ptr<btTriangleMesh> triangles;
};
// TriangleData is the first base on purpose: bases are built in order, so the triangles exist when
// the Bullet shape reads them to build its tree, and they are freed after that shape is gone.
class OwnedTriangleMeshShape final : private TriangleData, public btBvhTriangleMeshShape {
 public:
  explicit OwnedTriangleMeshShape(std::unique_ptr<btTriangleMesh> t)
      : TriangleData{std::move(t)}, btBvhTriangleMeshShape(TriangleData::triangles.get(), true) {}
};

bool Present(const Component* c) {
  return c && c->alive() && c->enabled() && c->object().activeInHierarchy();
}

glm::vec3 AbsScale(const Component& c) { return glm::abs(c.transform().lossyScale()); }

// Collects what decides a collider's shape. The kind stays -1 for a collider that has none, and
// callers skip those.
ShapeKey KeyOf(const Collider& c) {
  ShapeKey k;
  glm::vec3 s = AbsScale(c);
  k.v[0] = s.x, k.v[1] = s.y, k.v[2] = s.z;
  k.v[3] = c.center.x, k.v[4] = c.center.y, k.v[5] = c.center.z;
  if (auto* b = Cast<BoxCollider>(const_cast<Collider*>(&c))) {
    k.kind = 0;
    k.v[6] = b->size.x, k.v[7] = b->size.y, k.v[8] = b->size.z;
  } else if (auto* sp = Cast<SphereCollider>(const_cast<Collider*>(&c))) {
    k.kind = 1;
    k.v[6] = sp->radius;
  } else if (auto* cp = Cast<CapsuleCollider>(const_cast<Collider*>(&c))) {
    k.kind = 2;
    // The direction is clamped to 0..2 because MakeShape uses it as an index into the scale.
    k.v[6] = cp->radius, k.v[7] = cp->height, k.v[8] = float(std::clamp(cp->direction, 0, 2));
  } else if (auto* ch = Cast<CharacterBody>(const_cast<Collider*>(&c))) {
    k.kind = 3;
    k.v[6] = ch->radius, k.v[7] = ch->height;
  } else if (auto* mc = Cast<MeshCollider>(const_cast<Collider*>(&c))) {
    const MeshAsset* mesh = mc->sharedMesh.get();
    // A mesh without triangles has no shape, like a bare collider.
    if (mesh && mesh->data().triangleCount() > 0 && mesh->data().vertexCount() > 0) {
      k.kind = 4;
      k.mesh = mesh;
      k.meshVersion = mesh->version();
      k.hull = mc->convex;
    }
  }
  k.v[9] = c.isTrigger ? 1.0f : 0.0f;
  return k;
}

// Builds the Bullet shape for a key, with the scale worked into its dimensions. The answer is null
// for a key without a shape and for a mesh that has no usable triangle, so callers must check.
std::unique_ptr<btCollisionShape> MakeShape(const ShapeKey& k) {
  glm::vec3 s(k.v[0], k.v[1], k.v[2]);
  switch (k.kind) {
    case 0: {
      glm::vec3 half =
          glm::max(glm::abs(glm::vec3(k.v[6], k.v[7], k.v[8])) * s * 0.5f, glm::vec3(kMinExtent));
      return std::make_unique<btBoxShape>(Bt(half));
    }
    case 1:
      // A sphere cannot be stretched, so the largest scale counts: radius 0.5 at scale (1,2,3)
      // becomes 1.5.
      return std::make_unique<btSphereShape>(
          std::max(std::abs(k.v[6]) * std::max({s.x, s.y, s.z}), kMinExtent));
    case 2: {
      int axis = int(k.v[8]);
      // The radius takes the larger of the two scales across the axis. The height is measured over
      // both caps while Bullet wants the part between them: radius 0.5 and height 2 along y at
      // scale (1,3,2) give r = 1 and h = 6 - 2 = 4. A height below two radii leaves a sphere.
      float across = axis == 0 ? std::max(s.y, s.z) : axis == 1 ? std::max(s.x, s.z) : std::max(s.x, s.y);
      float r = std::max(std::abs(k.v[6]) * across, kMinExtent);
      float h = std::max(std::abs(k.v[7]) * s[axis] - 2 * r, 0.0f);
      if (axis == 0) return std::make_unique<btCapsuleShapeX>(r, h);
      if (axis == 2) return std::make_unique<btCapsuleShapeZ>(r, h);
      return std::make_unique<btCapsuleShape>(r, h);
    }
    case 3: {
      // A character's capsule stands along y whatever happens, and MoveCharacter relies on this
      // shape being a btCapsuleShape.
      float r = std::max(std::abs(k.v[6]) * std::max(s.x, s.z), kMinExtent);
      float h = std::max(std::abs(k.v[7]) * s.y - 2 * r, 0.0f);
      return std::make_unique<btCapsuleShape>(r, h);
    }
    case 4: {
      const MeshData& m = k.mesh->data();
      if (k.hull) {
        auto hull = std::make_unique<btConvexHullShape>();
        // The false puts off recomputing the bounds at each point; the call after the loop does it
        // once.
        for (const glm::vec3& p : m.positions) hull->addPoint(Bt(p * s), false);
        hull->recalcLocalAabb();
        return hull;
      }
      auto triangles = std::make_unique<btTriangleMesh>();
      const size_t n = m.vertexCount();
      // Stops before an incomplete last triangle, so a stray index or two is ignored.
      for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
        uint32_t a = m.indices[i], b = m.indices[i + 1], c = m.indices[i + 2];
        if (a >= n || b >= n || c >= n) continue;  // a broken index names no corner
        triangles->addTriangle(Bt(m.positions[a] * s), Bt(m.positions[b] * s), Bt(m.positions[c] * s), true);
      }
      if (triangles->getNumTriangles() == 0) return nullptr;
      return std::make_unique<OwnedTriangleMeshShape>(std::move(triangles));
    }
    default:
      return nullptr;
  }
}

}  // namespace

// One thing in the simulation: a collider of its own (static, trigger or character) or a rigid body
// made of the solid colliders on its object.
struct PhysEntry {
  // The entry's address is stored in its Bullet object as the user pointer, so entries must not
  // move in memory: the maps hold them by unique_ptr.
  enum Kind { kOwn, kRigid };
  Kind kind = kOwn;
  Collider* collider = nullptr;
  Rigidbody* body = nullptr;
  Object* owner = nullptr;
  // Index i here is child i of the compound and belongs to `keys[i]`; ColliderAt depends on that
  // order.
  std::vector<Collider*> children;  // rigid: compound order
  uint32_t layerBits = 0;           // rigid: the layers of its colliders
  std::vector<ShapeKey> keys;
  bool kinematic = false;
  bool isStatic = false;
  bool isTrigger = false;
  bool isCharacter = false;
  // The shapes are declared before the object that points at them, so on destruction the object
  // goes first.
  std::vector<std::unique_ptr<btCollisionShape>> shapes;
  std::unique_ptr<btCollisionShape> compound;
  std::unique_ptr<btCollisionObject> object;
  btDiscreteDynamicsWorld* world = nullptr;
  // NaN equals nothing, so a place that was never set counts as changed.
  glm::vec3 lastPos{NAN};
  glm::quat lastRot{NAN, NAN, NAN, NAN};

  ~PhysEntry() {
    // The object has to leave the world before it is freed, or the world would keep a dangling
    // pointer. After DropBody there is no object left and nothing to do.
    if (!object || !world) return;
    if (auto* rb = btRigidBody::upcast(object.get()))
      world->removeRigidBody(rb);
    else
      world->removeCollisionObject(object.get());
  }
  Collider* ColliderAt(int index) const {
    if (kind == kOwn) return collider;
    if (children.empty()) return nullptr;
    // Bullet gives a child index for a compound hit and may give -1 for a single shape. An index
    // outside the list falls back to the first child.
    if (index >= 0 && size_t(index) < children.size()) return children[size_t(index)];
    return children.front();
  }
  btRigidBody* rigid() const { return btRigidBody::upcast(object.get()); }
};

namespace {

PhysEntry* EntryOf(const btCollisionObject* o) {
  return o ? static_cast<PhysEntry*>(o->getUserPointer()) : nullptr;
}

// Sweeps of the character: the nearest solid hit that is not itself and faces the motion.
struct SweepCallback : btCollisionWorld::ConvexResultCallback {
  SweepCallback(const btCollisionObject* self, const btVector3& dir,
                std::function<bool(const PhysEntry*)> accept)
      : self_(self), dir_(dir), accept_(std::move(accept)) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    // Skips the character itself and whatever has no contact response, such as triggers, before
    // any sweep is computed.
    auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
    if (o == self_ || (o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE)) return false;
    const PhysEntry* e = EntryOf(o);
    return e && accept_(e);
  }
  btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
    btVector3 n = normalInWorldSpace
                      ? r.m_hitNormalLocal
                      : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    // Returning the old fraction leaves the search as it was. A surface the motion runs along or
    // away from therefore does not stop a character already pressed against it.
    if (n.dot(dir_) >= 0) return m_closestHitFraction;  // already leaving this surface
    m_closestHitFraction = r.m_hitFraction;
    normal = n;
    point = r.m_hitPointLocal;
    hit = r.m_hitCollisionObject;
    childIndex = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
    return r.m_hitFraction;
  }
  const btCollisionObject* self_;
  btVector3 dir_;
  std::function<bool(const PhysEntry*)> accept_;
  btVector3 normal{0, 0, 0};
  btVector3 point{0, 0, 0};
  const btCollisionObject* hit = nullptr;
  int childIndex = -1;
};

}  // namespace

// The simulation of one world, stepped by the frame loop after every FixedUpdate.
class PhysicsSim final : public System {
 public:
  explicit PhysicsSim(World& w) : world_(w) {
    // This callback replaces Bullet's own group and mask test, so Filter has to do that test as
    // well.
    broadphase_.getOverlappingPairCache()->setOverlapFilterCallback(&filter_);
    dynamics_.setGravity(Bt(gravity_));
    filter_.sim = this;
    world_.AddSystem(this);
  }
  ~PhysicsSim() override {
    world_.RemoveSystem(this);
    for (Joint* j : joints_) j->sim_ = nullptr;
    // Constraints point at bodies, so they come out before the bodies are freed.
    DropJoints(nullptr);
    rigid_.clear();
    own_.clear();
  }

  // The simulation is made on first use and owned by a slot kept with the world, so a world has
  // one at most.
  static PhysicsSim& Of(World& w) {
    auto& slot = w.Static<Slot>();
    if (!slot.sim) slot.sim = std::make_unique<PhysicsSim>(w);
    return *slot.sim;
  }

  void Add(Collider* c) {
    if (c->sim_) return;
    c->sim_ = this;
    colliders_.push_back(c);
    dirty_ = true;
  }
  // The pointer is dropped from the collider list, its own entry, a body's compound and the
  // remembered contacts. Leaving it in one of them would let a later step or query follow a
  // pointer to a dead collider.
  void Remove(Collider* c) {
    if (c->sim_ != this) return;
    c->sim_ = nullptr;
    std::erase(colliders_, c);
    own_.erase(c);
    for (auto& [rb, e] : rigid_)
      if (std::find(e->children.begin(), e->children.end(), c) != e->children.end()) DropBody(*e);
    Forget(c);
    dirty_ = true;
  }
  void Add(Rigidbody* r) {
    if (r->sim_) return;
    r->sim_ = this;
    bodies_.push_back(r);
    dirty_ = true;
  }
  // DropBody runs before the entry is erased because it also takes out the joints on the body,
  // which the entry's destructor does not.
  void Remove(Rigidbody* r) {
    if (r->sim_ != this) return;
    r->sim_ = nullptr;
    std::erase(bodies_, r);
    if (auto it = rigid_.find(r); it != rigid_.end()) DropBody(*it->second);
    rigid_.erase(r);
    dirty_ = true;
  }
  // Does not set `dirty_`: queries do not look at joints, and SyncJoints walks the whole list in
  // the next fixed step.
  void Add(Joint* j) {
    if (j->sim_) return;
    j->sim_ = this;
    joints_.push_back(j);
  }
  void Remove(Joint* j) {
    if (j->sim_ != this) return;
    j->sim_ = nullptr;
    std::erase(joints_, j);
    if (auto it = joined_.find(j); it != joined_.end()) {
      // The world has to let go of the constraint before erasing the record frees it.
      dynamics_.removeConstraint(it->second.constraint.get());
      joined_.erase(it);
    }
  }

  // A body that has no Bullet object yet counts as awake.
  bool Sleeping(const Rigidbody* r) const {
    auto it = rigid_.find(const_cast<Rigidbody*>(r));
    return it != rigid_.end() && it->second->object && !it->second->object->isActive();
  }

  glm::vec3 gravity() const { return gravity_; }
  void SetGravity(const glm::vec3& g) {
    gravity_ = g;
    dynamics_.setGravity(Bt(g));
    // Sleeping bodies are woken, as they would otherwise hang where they rest under the new
    // gravity.
    for (auto& [rb, e] : rigid_)
      if (e->object) e->object->activate(true);
  }
  void Ignore(int a, int b, bool ignore) {
    if (a < 0 || a > 31 || b < 0 || b > 31) {
      LogWarning("physics: layer out of range 0..31: " + std::to_string(a) + ", " + std::to_string(b));
      return;
    }
    // Both directions are written, so Ignored may read either row: ignoring 2 and 5 sets bit 5 in
    // row 2 and bit 2 in row 5.
    if (ignore) {
      ignored_[size_t(a)] |= 1u << b;
      ignored_[size_t(b)] |= 1u << a;
    } else {
      ignored_[size_t(a)] &= ~(1u << b);
      ignored_[size_t(b)] &= ~(1u << a);
    }
    // Everything enters the broadphase again, so pairs are found anew under the new table.
    own_.clear();
    // Dropping the Bullet bodies also drops their joints; the next step makes both again.
    // Velocities live on the Rigidbody and survive. Pairs that were touching are not forgotten, so
    // they hear an exit in the next report.
    for (auto& [rb, e] : rigid_) DropBody(*e);
    dirty_ = true;
  }
  bool Ignored(int a, int b) const {
    if (a < 0 || a > 31 || b < 0 || b > 31) return false;
    return (ignored_[size_t(a)] >> b) & 1u;
  }
  bool LayersMeet(const PhysEntry& a, const PhysEntry& b) const {
    // Two entries on one object never meet, such as a body and a trigger beside it.
    if (a.owner == b.owner) return false;
    return !Ignored(a.owner->layer, b.owner->layer);
  }

  void FixedStep(float dt) override {
    // The order matters. Sync may rebuild bodies and drop their joints, so SyncJoints follows it
    // and precedes the step. Report comes last, when transforms are up to date and Bullet is not
    // stepping, so handlers see the new places and may change the world.
    Sync(dt);
    SyncJoints();
    // Zero substeps tell Bullet to take one step of exactly `dt`, with no interpolation and no
    // time carried over.
    dynamics_.stepSimulation(dt, 0, dt);
    WriteBack();
    Report();
  }

  // Queries see the shapes as of the last step, plus colliders added, removed or changed in kind since.
  void SyncForQuery() {
    if (dirty_) Sync(0);
  }

  btDiscreteDynamicsWorld& dynamics() { return dynamics_; }
  World& world() { return world_; }

  std::optional<RaycastHit> ClosestRay(const glm::vec3& o, const glm::vec3& d, float maxDistance,
                                       uint32_t mask, bool triggers);
  std::vector<RaycastHit> AllRay(const glm::vec3& o, const glm::vec3& d, float maxDistance, uint32_t mask,
                                 bool triggers);
  std::optional<RaycastHit> Sweep(const btConvexShape& shape, const glm::vec3& o, const glm::vec3& d,
                                  float maxDistance, uint32_t mask, bool triggers);
  std::vector<Collider*> Overlap(btCollisionShape& shape, const glm::vec3& centre, const glm::quat& rot,
                                 uint32_t mask, bool triggers);
  uint32_t MoveCharacter(CharacterBody& c, const glm::vec3& d);

 private:
  struct Slot {
    std::unique_ptr<PhysicsSim> sim;
  };
  struct Filter : btOverlapFilterCallback {
    PhysicsSim* sim = nullptr;
    bool needBroadphaseCollision(btBroadphaseProxy* p0, btBroadphaseProxy* p1) const override {
      if (!(p0->m_collisionFilterGroup & p1->m_collisionFilterMask) ||
          !(p1->m_collisionFilterGroup & p0->m_collisionFilterMask))
        return false;
      // Bullet asks this while an object is being added, so its user pointer and the entry's owner
      // must be set before that.
      auto* a = EntryOf(static_cast<btCollisionObject*>(p0->m_clientObject));
      auto* b = EntryOf(static_cast<btCollisionObject*>(p1->m_clientObject));
      return a && b && sim->LayersMeet(*a, *b);
    }
  };
  // Takes the body out of Bullet but leaves its entry in `rigid_`. The missing object is what
  // makes the next SyncBody build it again. Joints go first, since they point at the body.
  void DropBody(PhysEntry& e) {
    if (!e.object) return;
    if (auto* rb = e.rigid()) {
      DropJoints(rb);
      dynamics_.removeRigidBody(rb);
    }
    e.object.reset();
    e.compound.reset();
    e.shapes.clear();
    e.keys.clear();
    e.children.clear();
  }

  void Forget(Collider* c) { contacts_.Forget(c); }

  static void Place(btCollisionObject& o, const glm::vec3& p, const glm::quat& q) {
    o.setWorldTransform(btTransform(Bt(q), Bt(p)));
    // The interpolation transform is set along with the real one so that the jump is not taken for
    // motion.
    o.setInterpolationWorldTransform(o.getWorldTransform());
  }

  // The rigid body a collider moves with: the nearest one on its object or above.
  Rigidbody* BodyFor(const Collider& c) const {
    Rigidbody* r = c.attachedRigidbody();
    // When the nearest body is off or not in this simulation the answer is null, and SyncOwn then
    // treats a solid collider as standing still.
    return r && r->sim_ == this && Present(r) ? r : nullptr;
  }

  void Sync(float dt);
  void SyncBody(Rigidbody& r, float dt);
  // Joints whose bodies are both in the simulation are made (again, for a rebuilt body).
  void SyncJoints();
  // Takes out the joints on `body` (nullptr: every joint), before it leaves the world.
  void DropJoints(const btRigidBody* body);
  void SyncOwn(Collider& c);
  void WriteBack();
  void Report();
  std::vector<ContactPair> Gather();

  World& world_;
  // Declaration order counts from here on: `dynamics_` is built from pointers to the four members
  // above it, and the entries and constraints below it are destroyed before it.
  btDefaultCollisionConfiguration config_;
  btCollisionDispatcher dispatcher_{&config_};
  btDbvtBroadphase broadphase_;
  btSequentialImpulseConstraintSolver solver_;
  btDiscreteDynamicsWorld dynamics_{&dispatcher_, &broadphase_, &solver_, &config_};
  Filter filter_;
  glm::vec3 gravity_{0.0f, -9.81f, 0.0f};
  // Row i has bit j set when layers i and j ignore each other.
  std::array<uint32_t, 32> ignored_{};
  std::vector<Collider*> colliders_;  // enabled, in the order they came
  std::vector<Rigidbody*> bodies_;
  std::unordered_map<Collider*, std::unique_ptr<PhysEntry>> own_;
  std::unordered_map<Rigidbody*, std::unique_ptr<PhysEntry>> rigid_;
  ContactDispatcher contacts_;  // touching after the last step, in the order found
  std::vector<Joint*> joints_;  // enabled, in the order they came
  struct Joined {
    std::unique_ptr<btTypedConstraint> constraint;
    const btRigidBody* self = nullptr;
    const btRigidBody* other = nullptr;
  };
  std::unordered_map<Joint*, Joined> joined_;
  // Kept between calls so that gathering the colliders of a body need not allocate each step.
  std::vector<Collider*> scratchChildren_;
  std::vector<ShapeKey> scratchKeys_;
  // Set when a collider or body comes or goes or the layer table changes, and cleared by Sync. A
  // transform moved by hand does not set it.
  bool dirty_ = true;
};

// Sync: scene to simulation

void PhysicsSim::Sync(float dt) {
  // A `dt` of 0 comes from a query and updates shapes and places without applying motion.
  dirty_ = false;
  for (size_t i = 0; i < bodies_.size(); ++i) SyncBody(*bodies_[i], dt);
  for (size_t i = 0; i < colliders_.size(); ++i) SyncOwn(*colliders_[i]);
}

// Brings one body up to date in four stages: gather its solid colliders, rebuild the Bullet body
// if they differ from last time, place it if its transform was moved from outside, and, with a
// real `dt`, hand over velocities and forces.
void PhysicsSim::SyncBody(Rigidbody& r, float dt) {
  auto& slot = rigid_[&r];
  if (!slot) {
    slot = std::make_unique<PhysEntry>();
    slot->kind = PhysEntry::kRigid;
    slot->body = &r;
    slot->world = &dynamics_;
  }
  PhysEntry& e = *slot;
  if (!r.alive() || !r.object().activeInHierarchy()) {
    DropBody(e);
    return;
  }
  e.owner = &r.object();
  std::vector<Collider*>& children = scratchChildren_;
  std::vector<ShapeKey>& keys = scratchKeys_;
  children.clear();
  keys.clear();
  e.layerBits = 0;
  // The solid colliders of the body's object and of descendants without a body of their own;
  // a descendant's place is taken from local transforms, so it does not drift as the body moves.
  glm::vec3 bodyScale = r.transform().lossyScale();
  // The lambda takes itself as `self` so it can recurse. Place, rotation and scale are passed down
  // relative to the body.
  auto gather = [&](auto& self, Object& o, glm::vec3 relPos, glm::quat relRot, glm::vec3 relScale) -> void {
    for (auto& comp : o.components()) {
      auto* c = Cast<Collider>(comp.get());
      // Triggers and characters are left out because SyncOwn gives them entries of their own.
      if (!c || c->sim_ != this || !Present(c) || c->isTrigger || Cast<CharacterBody>(c)) continue;
      ShapeKey key = KeyOf(*c);
      if (key.kind < 0) continue;  // a bare collider has no shape
      // The simulation cannot move a body made of free triangles: it takes their hull.
      if (key.kind == 4 && !r.isKinematic) key.hull = true;
      // The body's scale is applied last: scale 2, a child at (1,0,0) and a centre of (0,1,0) give
      // (2,2,0).
      glm::vec3 at = bodyScale * (relPos + relRot * (relScale * c->center));
      // The place is part of the key, so shifting a child relative to its body causes a rebuild.
      key.v[10] = at.x, key.v[11] = at.y, key.v[12] = at.z;
      key.v[13] = relRot.w, key.v[14] = relRot.x, key.v[15] = relRot.y, key.v[16] = relRot.z;
      children.push_back(c);
      keys.push_back(key);
      e.layerBits |= LayerBit(o.layer);
    }
    for (auto& kid : o.children()) {
      // A descendant with a Rigidbody ends the walk for its whole branch, which belongs to that
      // body.
      if (!kid->alive() || !kid->activeInHierarchy() || kid->GetComponent<Rigidbody>()) continue;
      const Transform& t = kid->transform();
      self(self, *kid, relPos + relRot * (relScale * t.localPosition), relRot * t.localRotation,
           relScale * t.localScale);
    }
  };
  gather(gather, r.object(), glm::vec3(0.0f), glm::quat(1, 0, 0, 0), glm::vec3(1.0f));
  bool kinematic = r.isKinematic;
  glm::vec3 pos = r.transform().position();
  glm::quat rot = r.transform().rotation();
  // As long as nothing here differs, the Bullet body is kept together with its contacts and its
  // sleep state. Mass is not compared, since it can be changed in place further down.
  if (!e.object || children != e.children || keys != e.keys || kinematic != e.kinematic) {
    // Must come before the assignments, because it clears the entry's shapes, keys and children.
    DropBody(e);
    e.children = children;
    e.keys = keys;
    e.kinematic = kinematic;
    auto compound = std::make_unique<btCompoundShape>(false, int(children.size()));
    for (size_t i = 0; i < children.size(); ++i) {
      e.shapes.push_back(MakeShape(keys[i]));
      // A shape that could not be made becomes a tiny sphere, so compound indices still line up
      // with `children`.
      if (!e.shapes.back()) e.shapes.back() = std::make_unique<btSphereShape>(kMinExtent);
      const auto& v = keys[i].v;
      // Bullet's quaternion takes w last, while the key stores it first in slot 13.
      btTransform place(btQuaternion(v[14], v[15], v[16], v[13]), btVector3(v[10], v[11], v[12]));
      compound->addChildShape(place, e.shapes.back().get());
    }
    btCollisionShape* shape = compound.get();
    // One convex collider at the body's centre is the body's own shape: the swept step below only
    // works on convex shapes.
    if (children.size() == 1 && e.shapes.back()->isConvex() &&
        compound->getChildTransform(0) == btTransform::getIdentity())
      shape = e.shapes.back().get();
    if (children.empty()) {
      // A body without solid colliders still moves; it touches nothing.
      e.shapes.push_back(std::make_unique<btSphereShape>(kMinExtent));
      shape = e.shapes.back().get();
    }
    // Bullet expects mass 0 for a kinematic body.
    float mass = kinematic ? 0.0f : std::max(r.mass, kMinMass);
    btVector3 inertia(0, 0, 0);
    if (!kinematic) {
      shape->calculateLocalInertia(mass, inertia);
      // The tiny sphere would give almost no inertia, about 4e-9 for mass 1, and the smallest
      // torque would spin the body wildly. The mass itself is used on each axis instead.
      if (children.empty()) inertia = btVector3(mass, mass, mass);
    }
    btRigidBody::btRigidBodyConstructionInfo info(mass, nullptr, shape, inertia);
    info.m_startWorldTransform = btTransform(Bt(rot), Bt(pos));
    auto body = std::make_unique<btRigidBody>(info);
    // Without this flag, adding the body to the world would overwrite its gravity. It is set per
    // body each step, so that `useGravity` can differ between bodies.
    body->setFlags(body->getFlags() | BT_DISABLE_WORLD_GRAVITY);
    if (kinematic) {
      body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_KINEMATIC_OBJECT);
      // A kinematic body must never fall asleep, or what it pushes or carries would not react to
      // it.
      body->setActivationState(DISABLE_DEACTIVATION);
    }
    if (children.empty())
      body->setCollisionFlags(body->getCollisionFlags() | btCollisionObject::CF_NO_CONTACT_RESPONSE);
    else if (!kinematic) {
      // A small body thrown hard would pass through a floor between two steps: past half its
      // thinnest size per step, the step is swept.
      btVector3 lo, hi;
      shape->getAabb(btTransform::getIdentity(), lo, hi);
      btVector3 size = hi - lo;
      float half = 0.5f * std::min({size.x(), size.y(), size.z()});
      // A ball of radius 0.1 has half = 0.1, so at a step of 0.02 it is swept above 5 units per
      // second, with a sphere of radius 0.08 that stays inside it.
      body->setCcdMotionThreshold(half);
      body->setCcdSweptSphereRadius(0.8f * half);
    }
    // Set before addRigidBody, whose broadphase filter already reads the entry.
    body->setUserPointer(&e);
    e.compound = std::move(compound);
    e.object = std::move(body);
    // With a mask of 0 a body without colliders forms no pairs at all.
    dynamics_.addRigidBody(e.rigid(), kMovingGroup, children.empty() ? 0 : btBroadphaseProxy::AllFilter);
    e.lastPos = pos;
    e.lastRot = rot;
  }
  btRigidBody& b = *e.rigid();
  // WriteBack stores the place it wrote, so a difference here means that something other than the
  // simulation moved the object. The bounds are refreshed at once because a query may follow
  // before the next step.
  if (pos != e.lastPos || rot != e.lastRot) {
    Place(b, pos, rot);
    e.lastPos = pos;
    e.lastRot = rot;
    b.activate(true);
    dynamics_.updateSingleAabb(&b);
  }
  // Returning here also keeps pending forces and targets, which wait for the next real step.
  if (dt <= 0) return;  // a query sync: no motion is applied
  b.setGravity(r.useGravity && !kinematic ? Bt(gravity_) : btVector3(0, 0, 0));
  auto damping = [dt](float drag) {
    // Each step keeps 1 / (1 + drag dt) of the velocity.
    if (drag <= 0) return 0.0f;
    // Bullet multiplies velocity by (1 - damping)^dt, and this is solved for the damping that
    // gives the wanted factor. With drag 1 and dt 0.02 the damping is about 0.63, and 0.37^0.02 is
    // about 0.98 = 1 / 1.02.
    return std::clamp(1.0f - std::pow(1.0f + drag * dt, -1.0f / dt), 0.0f, 1.0f);
  };
  b.setDamping(damping(r.drag), damping(r.angularDrag));
  if (kinematic) {
    glm::vec3 to = r.targetPosition_.value_or(pos);
    glm::quat toRot = r.targetRotation_.value_or(rot);
    b.setLinearVelocity(Bt((to - pos) / dt));
    b.setAngularVelocity(btVector3(0, 0, 0));
    if (r.targetPosition_ || r.targetRotation_) {
      Place(b, to, toRot);
      dynamics_.updateSingleAabb(&b);
    }
    // A kinematic body's velocity is derived from its target, which overwrites a velocity set by
    // hand. Moving 0.1 in a step of 0.02 reports 5; without a target it is 0.
    r.velocity_ = (to - pos) / dt;
    r.stepVelocity_ = r.velocity_;
  } else {
    if (!kinematic && (r.targetPosition_ || r.targetRotation_)) {
      // On a simulated body a target acts as a jump: it is placed there before the step and then
      // moves on from that place.
      Place(b, r.targetPosition_.value_or(pos), r.targetRotation_.value_or(rot));
      dynamics_.updateSingleAabb(&b);
      b.activate(true);
    }
    float mass = std::max(r.mass, kMinMass);
    // The tolerance is relative, so light and heavy bodies are judged alike: at mass 2 the inverse
    // is 0.5 and may differ by 5e-7.
    if (std::abs(b.getInvMass() - 1.0f / mass) > 1e-6f * (1.0f / mass)) {
      btVector3 inertia(0, 0, 0);
      b.getCollisionShape()->calculateLocalInertia(mass, inertia);
      if (e.children.empty()) inertia = btVector3(mass, mass, mass);
      b.setMassProps(mass, inertia);
      b.updateInertiaTensor();
    }
    if (r.wake_ || r.force_ != glm::vec3(0.0f)) b.activate(true);
    // The Rigidbody's velocity is the one that counts between steps. Impulses have already been
    // added to it, and WriteBack brings the solved value back.
    b.setLinearVelocity(Bt(r.velocity_));
    // Remembered from before the solver runs, so that contacts report the speed of the impact and
    // not what was left after it.
    r.stepVelocity_ = r.velocity_;
    // An angular acceleration goes straight into the velocity and so does not depend on the
    // inertia.
    b.setAngularVelocity(Bt(r.angularVelocity_ + r.angularAcceleration_ * dt));
    b.clearForces();
    if (r.force_ != glm::vec3(0.0f)) b.applyCentralForce(Bt(r.force_));
    if (r.torque_ != glm::vec3(0.0f)) b.applyTorque(Bt(r.torque_));
    if (r.torqueImpulse_ != glm::vec3(0.0f)) b.applyTorqueImpulse(Bt(r.torqueImpulse_));
    // Locked axes: the solver scales those parts of every change by 0; what is already there goes too.
    auto on = [&r](uint32_t bit) { return (r.constraints & bit) ? 0.0f : 1.0f; };
    btVector3 linear(on(kFreezePositionX), on(kFreezePositionY), on(kFreezePositionZ));
    btVector3 angular(on(kFreezeRotationX), on(kFreezeRotationY), on(kFreezeRotationZ));
    b.setLinearFactor(linear);
    b.setAngularFactor(angular);
    b.setLinearVelocity(b.getLinearVelocity() * linear);
    b.setAngularVelocity(b.getAngularVelocity() * angular);
  }
  // Forces last for one step. They are cleared after being handed over, so what is added from now
  // on counts for the next one.
  r.force_ = glm::vec3(0.0f);
  r.torque_ = glm::vec3(0.0f);
  r.torqueImpulse_ = glm::vec3(0.0f);
  r.angularAcceleration_ = glm::vec3(0.0f);
  r.wake_ = false;
}

void PhysicsSim::SyncOwn(Collider& c) {
  bool character = Cast<CharacterBody>(&c) != nullptr;
  Rigidbody* body = character ? nullptr : BodyFor(c);
  ShapeKey key = KeyOf(c);
  // Characters and triggers have an entry of their own even under a body. A solid collider has one
  // only while no body claims it, since it would otherwise also be in that body's compound and
  // exist twice.
  bool wanted = Present(&c) && key.kind >= 0 && (character || c.isTrigger || !body);
  auto it = own_.find(&c);
  if (!wanted) {
    if (it != own_.end()) own_.erase(it);
    return;
  }
  PhysEntry* e = it == own_.end() ? nullptr : it->second.get();
  bool isStatic = !character && !body;
  glm::vec3 pos = c.transform().position();
  // A character stays upright however its object is turned.
  glm::quat rot = character ? glm::quat(1, 0, 0, 0) : c.transform().rotation();
  // Going from static to carried, or back, needs new flags and a new broadphase group, so it
  // rebuilds as a new shape does.
  if (!e || e->keys.size() != 1 || e->keys[0] != key || e->isStatic != isStatic) {
    auto fresh = std::make_unique<PhysEntry>();
    e = fresh.get();
    own_[&c] = std::move(fresh);  // frees the old one, which leaves the world
    e->kind = PhysEntry::kOwn;
    e->collider = &c;
    e->world = &dynamics_;
    e->keys = {key};
    e->isStatic = isStatic;
    // The trigger flag of a character is ignored; it stays solid.
    e->isTrigger = c.isTrigger && !character;
    e->isCharacter = character;
    e->shapes.push_back(MakeShape(key));
    if (!e->shapes.back()) {  // nothing to collide with (a mesh of broken triangles)
      own_.erase(&c);
      return;
    }
    auto o = std::make_unique<btCollisionObject>();
    o->setCollisionShape(e->shapes.back().get());
    int flags = isStatic ? btCollisionObject::CF_STATIC_OBJECT : btCollisionObject::CF_KINEMATIC_OBJECT;
    if (e->isTrigger) flags |= btCollisionObject::CF_NO_CONTACT_RESPONSE;
    o->setCollisionFlags(flags);
    // Static ones count as asleep, so resting bodies and the ground are left alone until something wakes.
    o->setActivationState(isStatic ? ISLAND_SLEEPING : DISABLE_DEACTIVATION);
    o->setUserPointer(e);
    e->object = std::move(o);
    e->lastPos = glm::vec3(NAN);
    int group = isStatic ? kStaticGroup : kMovingGroup;
    // Static things do not pair with each other, which saves work among scenery. A trigger without
    // a body therefore notices bodies and characters but not fixed colliders.
    int mask = isStatic ? (btBroadphaseProxy::AllFilter ^ kStaticGroup) : btBroadphaseProxy::AllFilter;
    e->owner = &c.object();
    // A collider's centre is scaled and turned with its object: centre (1,0,0) at scale 2 and no
    // turn puts the shape 2 to the right of it.
    Place(*e->object, pos + rot * (c.center * AbsScale(c)), rot);
    dynamics_.addCollisionObject(e->object.get(), group, mask);
    e->lastPos = pos;
    e->lastRot = rot;
    return;
  }
  e->owner = &c.object();
  // Only place and rotation need checking here, because a change of scale or centre alters the key
  // and was handled by the rebuild above.
  if (pos != e->lastPos || rot != e->lastRot) {
    Place(*e->object, pos + rot * (c.center * AbsScale(c)), rot);
    dynamics_.updateSingleAabb(e->object.get());
    e->lastPos = pos;
    e->lastRot = rot;
  }
}

void PhysicsSim::DropJoints(const btRigidBody* body) {
  // Erasing answers the next iterator, so the loop steps forward by hand only when nothing was
  // erased.
  for (auto it = joined_.begin(); it != joined_.end();) {
    if (!body || it->second.self == body || it->second.other == body) {
      dynamics_.removeConstraint(it->second.constraint.get());
      it = joined_.erase(it);
    } else {
      ++it;
    }
  }
}

void PhysicsSim::SyncJoints() {
  // Answers null for a body that is not in this simulation or has no Bullet object at the moment.
  auto bodyOf = [this](Rigidbody* r) -> btRigidBody* {
    if (!r || r->sim_ != this) return nullptr;
    auto it = rigid_.find(r);
    return it == rigid_.end() || !it->second->object ? nullptr : it->second->rigid();
  };
  for (Joint* j : joints_) {
    btRigidBody* self = Present(j) ? bodyOf(j->GetComponent<Rigidbody>()) : nullptr;
    // A connected body that has gone lets go; only a joint that never named one holds to the world.
    const bool toWorld = j->connectedBody.raw() == nullptr;
    btRigidBody* other = toWorld ? nullptr : bodyOf(j->connectedBody.get());
    // A joint whose named body is its own cannot hold anything and is never made.
    const bool ready = self && (toWorld || other) && self != other;
    auto it = joined_.find(j);
    if (it != joined_.end()) {
      // Comparing addresses is enough, because DropBody removes a body's joints before freeing it:
      // a new body at the same address cannot be mistaken for the old one.
      if (ready && it->second.self == self && it->second.other == other) continue;
      dynamics_.removeConstraint(it->second.constraint.get());
      joined_.erase(it);
    }
    if (!ready) continue;
    std::unique_ptr<btTypedConstraint> c = j->Build(*self, other);
    if (!c) continue;
    // Bullet's flag has the opposite sense: true switches off collisions between the two joined
    // bodies.
    dynamics_.addConstraint(c.get(), !j->enableCollision);
    // Sleeping bodies would not respond to the new constraint until something else woke them.
    self->activate(true);
    if (other) other->activate(true);
    joined_[j] = {std::move(c), self, other};
  }
}

// After the step: dynamic bodies move their objects.
void PhysicsSim::WriteBack() {
  for (size_t i = 0; i < bodies_.size(); ++i) {
    Rigidbody& r = *bodies_[i];
    auto it = rigid_.find(&r);
    if (it == rigid_.end() || !it->second->object || !r.alive() || !r.object().activeInHierarchy()) continue;
    PhysEntry& e = *it->second;
    btRigidBody& b = *e.rigid();
    Transform& t = r.transform();
    if (e.kinematic) {
      // The transform receives a kinematic body's target only now, after the step. Until then
      // scripts see the old place.
      if (r.targetPosition_) t.SetPosition(*r.targetPosition_);
      if (r.targetRotation_) t.SetRotation(*r.targetRotation_);
      r.targetPosition_.reset();
      r.targetRotation_.reset();
    } else {
      r.targetPosition_.reset();
      r.targetRotation_.reset();
      // Read even when the body has just fallen asleep, so its reported velocity does not stay at
      // the last moving value.
      r.velocity_ = Glm(b.getLinearVelocity());
      r.angularVelocity_ = Glm(b.getAngularVelocity());
      if (!b.isActive()) continue;  // asleep: where it was
      const btTransform& w = b.getWorldTransform();
      glm::vec3 p = Glm(w.getOrigin());
      glm::quat q = glm::normalize(Glm(w.getRotation()));
      // If the simulation has blown up to an infinite or NaN position, the object keeps its last
      // good place.
      if (Finite(p)) {
        t.SetPosition(p);
        t.SetRotation(q);
      }
    }
    // Read back from the transform and not taken from `p`, since the conversion through a parent
    // may round. An inexact value here would look like an outside move at the next Sync.
    e.lastPos = t.position();
    e.lastRot = t.rotation();
  }
  // Triggers carried by bodies follow them.
  for (size_t i = 0; i < colliders_.size(); ++i) {
    Collider* c = colliders_[i];
    auto it = own_.find(c);
    // What remains after this test are triggers that belong to a body. Static colliders and
    // characters are placed elsewhere.
    if (it == own_.end() || it->second->isStatic || it->second->isCharacter) continue;
    PhysEntry& o = *it->second;
    glm::vec3 pos = c->transform().position();
    glm::quat rot = c->transform().rotation();
    if (pos == o.lastPos && rot == o.lastRot) continue;
    Place(*o.object, pos + rot * (c->center * AbsScale(*c)), rot);
    dynamics_.updateSingleAabb(o.object.get());
    o.lastPos = pos;
    o.lastRot = rot;
  }
}

// Contacts

namespace {
using PairKey = std::pair<const Collider*, const Collider*>;
// Orders the two addresses, so (x, y) and (y, x) give the same key.
PairKey PairOf(const Collider* x, const Collider* y) { return x < y ? PairKey(x, y) : PairKey(y, x); }
struct PairHash {
  size_t operator()(const PairKey& k) const {
    return std::hash<const void*>()(k.first) * 31 + std::hash<const void*>()(k.second);
  }
};
}  // namespace

// Turns Bullet's manifolds into one ContactPair per pair of colliders. Several manifolds can hold
// the same pair, and one manifold between compounds can hold several, so points are sorted by
// their colliders through `index`.
std::vector<ContactPair> PhysicsSim::Gather() {
  std::vector<ContactPair> out;
  std::unordered_map<PairKey, size_t, PairHash> index;
  auto stepVelocity = [](Collider* c) {
    Rigidbody* r = c->attachedRigidbody();
    return r ? r->stepVelocity_ : glm::vec3(0.0f);
  };
  int n = dispatcher_.getNumManifolds();
  for (int i = 0; i < n; ++i) {
    btPersistentManifold* m = dispatcher_.getManifoldByIndexInternal(i);
    PhysEntry* e0 = EntryOf(m->getBody0());
    PhysEntry* e1 = EntryOf(m->getBody1());
    // Layers are asked again, because an object's layer may have changed since the broadphase
    // formed the pair.
    if (!e0 || !e1 || !LayersMeet(*e0, *e1)) continue;
    // Contacts between solids are reported when something the simulation drives takes part.
    auto drives = [](PhysEntry* e) { return e->kind == PhysEntry::kRigid && !e->kinematic; };
    // Two solids that are static, kinematic or characters are not reported to each other. Triggers
    // are, whatever touches them.
    bool driven = drives(e0) || drives(e1);
    // Starts at -2 because -1 is a real value, meaning no child.
    int lastIndex0 = -2, lastIndex1 = -2;
    size_t lastPair = SIZE_MAX;  // the points of one manifold mostly share their colliders
    for (int j = 0; j < m->getNumContacts(); ++j) {
      const btManifoldPoint& pt = m->getContactPoint(j);
      if (pt.getDistance() > kTouch) continue;
      // The solver has run: the point's impulse is what this step applied to it.
      ContactPoint cp{Glm(pt.getPositionWorldOnA()), Glm(pt.m_normalWorldOnB), pt.getDistance(),
                      pt.getAppliedImpulse()};
      if (pt.m_index0 == lastIndex0 && pt.m_index1 == lastIndex1 && lastPair != SIZE_MAX) {
        ContactPair& p = out[lastPair];
        if (p.rawB == e0->ColliderAt(pt.m_index0)) cp.normal = -cp.normal;
        p.contacts.push_back(cp);
        continue;
      }
      // `lastPair` is reset first, so the points of a pair rejected below are not added to the
      // pair before it.
      lastIndex0 = pt.m_index0, lastIndex1 = pt.m_index1, lastPair = SIZE_MAX;
      Collider* c0 = e0->ColliderAt(pt.m_index0);
      Collider* c1 = e1->ColliderAt(pt.m_index1);
      // The layers of the colliders themselves are checked, as a body's children may be on other
      // layers than the body.
      if (!c0 || !c1 || !Present(c0) || !Present(c1) || Ignored(c0->object().layer, c1->object().layer))
        continue;
      bool trigger = c0->isTrigger || c1->isTrigger;
      if (!trigger && !driven) continue;
      // The map holds positions in `out` and not pointers, since the vector moves its elements as
      // it grows.
      auto [it, fresh] = index.try_emplace(PairOf(c0, c1), out.size());
      if (fresh) {
        ContactPair p;
        p.a = c0, p.b = c1, p.rawA = c0, p.rawB = c1, p.trigger = trigger;
        p.velocityA = stepVelocity(c0), p.velocityB = stepVelocity(c1);
        out.push_back(std::move(p));
      }
      lastPair = it->second;
      ContactPair& p = out[it->second];
      // Another manifold may list the same two colliders the other way round. Its normals are
      // flipped so that those of a pair agree with its side `a`.
      if (p.rawB == c0) cp.normal = -cp.normal;
      p.contacts.push_back(cp);
    }
  }
  return out;
}

void PhysicsSim::Report() {
  contacts_.Step(Gather(),
                 [this](const ContactPair& p, ContactPhase phase) { DeliverContact(world_, p, phase); });
}

// Queries

namespace {

// A first check on whole entries. A body with colliders on layers 3 and 5 has layer bits 8 + 32 =
// 40 and passes a mask of 8; HitAccepts then refuses the hits on its layer 5 collider.
bool QueryAccepts(const btCollisionObject* o, uint32_t mask, bool triggers) {
  const PhysEntry* e = EntryOf(o);
  if (!e || !e->owner || !e->owner->alive()) return false;
  if (!triggers && e->isTrigger) return false;
  if (e->kind == PhysEntry::kRigid) return (e->layerBits & mask) != 0;
  return (LayerBit(e->owner->layer) & mask) != 0;
}

// A body's colliders may sit on several layers: each hit is checked on its own.
bool HitAccepts(const Collider* c, uint32_t mask) { return c && (LayerBit(c->object().layer) & mask) != 0; }

struct RayCollector : btCollisionWorld::RayResultCallback {
  uint32_t mask;
  bool triggers;
  bool closestOnly;
  struct Hit {
    float fraction;
    btVector3 normal;
    const btCollisionObject* object;
    int child;
  };
  std::vector<Hit> hits;
  RayCollector(uint32_t m, bool t, bool c) : mask(m), triggers(t), closestOnly(c) {}
  bool needsCollision(btBroadphaseProxy* proxy) const override {
    return QueryAccepts(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask, triggers);
  }
  btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
    btVector3 n = normalInWorldSpace
                      ? r.m_hitNormalLocal
                      : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
    Hit h{float(r.m_hitFraction), n, r.m_collisionObject,
          r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1};
    // A refused hit leaves the fraction alone, so the ray still reaches what lies behind it.
    if (!HitAccepts(EntryOf(h.object)->ColliderAt(h.child), mask)) return m_closestHitFraction;
    if (closestOnly) {
      hits.assign(1, h);
      // Shortening the ray makes Bullet skip whatever is farther. In the other mode the fraction
      // stays put, so no hit is cut off.
      m_closestHitFraction = r.m_hitFraction;
    } else {
      hits.push_back(h);
    }
    m_collisionObject = r.m_collisionObject;
    return closestOnly ? r.m_hitFraction : m_closestHitFraction;
  }
};

}  // namespace

// The collider may come out null, which the callers check. A zero normal stays zero, since
// normalizing it would give NaN.
RaycastHit MakeHit(const btCollisionObject* o, int child, const btVector3& normal, const glm::vec3& point,
                   float distance) {
  RaycastHit h;
  h.collider = EntryOf(o)->ColliderAt(child);
  h.normal = normal.length2() > 0 ? glm::normalize(Glm(normal)) : glm::vec3(0.0f);
  h.point = point;
  h.distance = distance;
  return h;
}

std::vector<RaycastHit> PhysicsSim::AllRay(const glm::vec3& o, const glm::vec3& d, float maxDistance,
                                           uint32_t mask, bool triggers) {
  std::vector<RaycastHit> out;
  float len = glm::length(d);
  // The negated comparison also turns away a NaN distance. An infinite one passes and is cut to
  // the longest ray below.
  if (!Finite(o) || !Finite(d) || len <= 0 || !(maxDistance > 0)) return out;
  glm::vec3 dir = d / len;
  float reach = std::min(maxDistance, kLongestRay);
  SyncForQuery();
  RayCollector cb(mask, triggers, false);
  dynamics_.rayTest(Bt(o), Bt(o + dir * reach), cb);
  // Bullet reports hits in the order of its tree, so they are sorted from near to far.
  std::stable_sort(cb.hits.begin(), cb.hits.end(), [](auto& x, auto& y) { return x.fraction < y.fraction; });
  for (auto& h : cb.hits) {
    float dist = h.fraction * reach;
    RaycastHit hit = MakeHit(h.object, h.child, h.normal, o + dir * dist, dist);
    if (hit.collider) out.push_back(hit);
  }
  return out;
}

std::optional<RaycastHit> PhysicsSim::ClosestRay(const glm::vec3& o, const glm::vec3& d, float maxDistance,
                                                 uint32_t mask, bool triggers) {
  float len = glm::length(d);
  if (!Finite(o) || !Finite(d) || len <= 0 || !(maxDistance > 0)) return std::nullopt;
  glm::vec3 dir = d / len;
  float reach = std::min(maxDistance, kLongestRay);
  SyncForQuery();
  RayCollector cb(mask, triggers, true);
  dynamics_.rayTest(Bt(o), Bt(o + dir * reach), cb);
  if (cb.hits.empty()) return std::nullopt;
  auto& h = cb.hits.front();
  // The fraction is of the cut ray: 0.25 of a reach of 20 is a distance of 5.
  float dist = h.fraction * reach;
  RaycastHit hit = MakeHit(h.object, h.child, h.normal, o + dir * dist, dist);
  if (!hit.collider) return std::nullopt;
  return hit;
}

std::optional<RaycastHit> PhysicsSim::Sweep(const btConvexShape& shape, const glm::vec3& o,
                                            const glm::vec3& d, float maxDistance, uint32_t mask,
                                            bool triggers) {
  float len = glm::length(d);
  if (!Finite(o) || !Finite(d) || len <= 0 || !(maxDistance > 0)) return std::nullopt;
  glm::vec3 dir = d / len;
  float reach = std::min(maxDistance, kLongestRay);
  SyncForQuery();
  struct Closest : btCollisionWorld::ConvexResultCallback {
    uint32_t mask;
    bool triggers;
    const btCollisionObject* hit = nullptr;
    btVector3 normal{0, 0, 0};
    btVector3 point{0, 0, 0};
    int child = -1;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      return QueryAccepts(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask, triggers);
    }
    btScalar addSingleResult(btCollisionWorld::LocalConvexResult& r, bool normalInWorldSpace) override {
      // Bullet passes the child index of a compound in the triangle field; without shape info
      // there is no child.
      int index = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
      if (!HitAccepts(EntryOf(r.m_hitCollisionObject)->ColliderAt(index), mask)) return m_closestHitFraction;
      normal = normalInWorldSpace
                   ? r.m_hitNormalLocal
                   : r.m_hitCollisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
      point = r.m_hitPointLocal;
      hit = r.m_hitCollisionObject;
      child = index;
      m_closestHitFraction = r.m_hitFraction;
      return r.m_hitFraction;
    }
  } cb;
  cb.mask = mask;
  cb.triggers = triggers;
  btTransform from(btQuaternion::getIdentity(), Bt(o)), to(btQuaternion::getIdentity(), Bt(o + dir * reach));
  dynamics_.convexSweepTest(&shape, from, to, cb);
  if (!cb.hit) return std::nullopt;
  // This is how far the shape's centre travels and not the distance to the touching point: a
  // sphere of radius 1 heading straight for a wall 5 away gets 4.
  float dist = cb.m_closestHitFraction * reach;
  RaycastHit hit = MakeHit(cb.hit, cb.child, cb.normal, Glm(cb.point), dist);
  if (!hit.collider) return std::nullopt;
  return hit;
}

std::vector<Collider*> PhysicsSim::Overlap(btCollisionShape& shape, const glm::vec3& centre,
                                           const glm::quat& rot, uint32_t mask, bool triggers) {
  std::vector<Collider*> out;
  if (!Finite(centre)) return out;
  SyncForQuery();
  // The probe lives only for this test and is not added to the world.
  btCollisionObject probe;
  probe.setCollisionShape(&shape);
  probe.setWorldTransform(btTransform(Bt(glm::normalize(rot)), Bt(centre)));
  struct Collect : btCollisionWorld::ContactResultCallback {
    const btCollisionObject* probe = nullptr;
    uint32_t mask = 0;
    bool triggers = true;
    std::vector<Collider*>* out = nullptr;
    bool needsCollision(btBroadphaseProxy* proxy) const override {
      return QueryAccepts(static_cast<const btCollisionObject*>(proxy->m_clientObject), mask, triggers);
    }
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper* w0, int, int i0,
                             const btCollisionObjectWrapper* w1, int, int i1) override {
      // Bullet also hands over points that are near but still apart; only touching or overlapping
      // ones count.
      if (cp.getDistance() > 0) return 0;
      // Bullet may put the probe on either side, so the index must be taken from the other one.
      bool firstIsProbe = w0->getCollisionObject() == probe;
      const btCollisionObject* other = firstIsProbe ? w1->getCollisionObject() : w0->getCollisionObject();
      PhysEntry* e = EntryOf(other);
      if (!e) return 0;
      Collider* c = e->ColliderAt(firstIsProbe ? i1 : i0);
      // A collider usually touches at several points but is listed once.
      if (HitAccepts(c, mask) && std::find(out->begin(), out->end(), c) == out->end()) out->push_back(c);
      return 0;
    }
  } cb;
  cb.probe = &probe;
  cb.mask = mask;
  cb.triggers = triggers;
  cb.out = &out;
  dynamics_.contactTest(&probe, cb);
  return out;
}

// Character moves: up by the step height, across with sliding, then down onto what is below.

uint32_t PhysicsSim::MoveCharacter(CharacterBody& c, const glm::vec3& d) {
  if (!Finite(d)) return c.collisionFlags();
  SyncForQuery();
  // SyncForQuery does nothing unless something was added or removed, so the character is synced by
  // itself to pick up a new height, radius or place.
  SyncOwn(c);
  auto it = own_.find(&c);
  if (it == own_.end()) return c.collisionFlags();
  PhysEntry& e = *it->second;
  auto* shape = static_cast<btConvexShape*>(e.shapes.front().get());
  glm::vec3 offset = c.transform().rotation() * (c.center * AbsScale(c));
  glm::vec3 start = c.transform().position() + offset;
  float radius = std::max(std::abs(c.radius) * std::max(AbsScale(c).x, AbsScale(c).z), kMinExtent);
  float gap = std::clamp(c.skinWidth, 0.001f, 0.5f * radius);
  // Surfaces are compared by the y of their unit normal, which is the cosine of the slope: a limit
  // of 45 degrees accepts 0.707 and above.
  float cosSlope = std::cos(glm::radians(std::clamp(c.slopeLimit, 0.0f, 90.0f)));
  int layer = c.object().layer;
  auto accept = [this, &e, layer](const PhysEntry* other) {
    // A body without solid colliders has only a placeholder sphere, which must not stop a
    // character.
    if (other->kind == PhysEntry::kRigid && other->children.empty()) return false;
    return other->owner != e.owner && !Ignored(layer, other->owner->layer);
  };
  struct Hit {
    bool hit = false;
    float distance = 0;
    glm::vec3 normal{0.0f};
    glm::vec3 point{0.0f};
    Collider* collider = nullptr;
  };
  std::vector<ControllerColliderHit> touched;  // of the try in hand
  auto touch = [&touched](const Hit& h) {
    if (!h.hit || !h.collider) return;
    // The first touch of a collider within a try is kept and later ones are dropped, so listeners
    // hear of it once.
    for (auto& t : touched)
      if (t.collider.get() == h.collider) return;
    ControllerColliderHit t;
    t.collider = Ref<Collider>(h.collider);
    t.point = h.point;
    t.normal = h.normal;
    touched.push_back(t);
  };
  // Sweeps `delta` plus the gap; answers how far the capsule may go.
  auto sweep = [&](const glm::vec3& from, const glm::vec3& delta) {
    Hit h;
    float len = glm::length(delta);
    if (len < 1e-7f) return h;
    glm::vec3 dir = delta / len;
    SweepCallback cb(e.object.get(), Bt(dir), accept);
    btTransform a(btQuaternion::getIdentity(), Bt(from)),
        b(btQuaternion::getIdentity(), Bt(from + dir * (len + gap)));
    dynamics_.convexSweepTest(shape, a, b, cb);
    if (!cb.hit) return h;
    h.hit = true;
    // The gap is swept as well and then taken off, which keeps the capsule that far from surfaces.
    // A delta of 1 with a gap of 0.05, hit at fraction 0.5, allows 0.525 - 0.05 = 0.475.
    h.distance = std::max(0.0f, cb.m_closestHitFraction * (len + gap) - gap);
    // Without a usable normal the surface is taken to face the motion squarely.
    h.normal = cb.normal.length2() > 0 ? glm::normalize(Glm(cb.normal)) : -dir;
    h.point = Glm(cb.point);
    if (const PhysEntry* hitEntry = EntryOf(cb.hit)) h.collider = hitEntry->ColliderAt(cb.childIndex);
    return h;
  };
  bool wasGrounded = c.isGrounded();
  glm::vec3 across(d.x, 0, d.z);
  // The rounded bottom meets a step's edge with a slanted normal. What counts is the surface just
  // past the edge, toward where the body goes (or toward its middle): a step's top is walkable, a
  // steep ramp's face is not.
  auto* capsule = static_cast<btCapsuleShape*>(shape);
  // `start` is the capsule's centre: a half height of 0.5 and a radius of 0.5 put the feet 1 below
  // it.
  const float feet = start.y - capsule->getHalfHeight() - capsule->getRadius();
  auto standsOnEdge = [&](const Hit& h, const glm::vec3& centre) {
    // Only an edge the body could step onto: no higher above its feet than its step.
    if (h.point.y > feet + std::max(c.stepOffset, 0.0f) + 1e-3f) return false;
    glm::vec3 toward =
        glm::length(across) > 1e-7f ? across : glm::vec3(centre.x - h.point.x, 0, centre.z - h.point.z);
    if (glm::length(toward) < 1e-6f) return false;
    toward = glm::normalize(toward);
    constexpr float kAbove = 0.05f, kPast = 0.02f;
    glm::vec3 from = h.point + toward * kPast + glm::vec3(0, kAbove, 0);
    struct Below : btCollisionWorld::ClosestRayResultCallback {
      Below(const btVector3& a, const btVector3& b, const btCollisionObject* self,
            const std::function<bool(const PhysEntry*)>& accept)
          : ClosestRayResultCallback(a, b), self_(self), accept_(accept) {}
      bool needsCollision(btBroadphaseProxy* proxy) const override {
        auto* o = static_cast<const btCollisionObject*>(proxy->m_clientObject);
        if (o == self_ || (o->getCollisionFlags() & btCollisionObject::CF_NO_CONTACT_RESPONSE)) return false;
        const PhysEntry* pe = EntryOf(o);
        return pe && accept_(pe);
      }
      const btCollisionObject* self_;
      const std::function<bool(const PhysEntry*)>& accept_;
    };
    // Below keeps a reference to this function, so it needs a named variable that outlives the ray
    // test. Passing the lambda itself would leave a reference to a temporary.
    std::function<bool(const PhysEntry*)> acceptFn = accept;
    // The ray runs from 0.05 above the touched point to 0.05 below it, just long enough to meet
    // the top of a step.
    btVector3 a = Bt(from), b = Bt(from - glm::vec3(0, 2 * kAbove, 0));
    Below cb(a, b, e.object.get(), acceptFn);
    dynamics_.rayTest(a, b, cb);
    return cb.hasHit() && cb.m_hitNormalWorld.normalized().y() >= cosSlope;
  };
  bool moving = glm::length(across) > 1e-7f;
  // One try: up by `stepUp` and any rise, across with sliding, then down by the same plus any fall.
  // Sliding treats everything met on the way across as a wall: slopes are climbed by the step.
  auto attempt = [&](float stepUp, uint32_t& flags, bool& steepLanding) {
    // Everything the try reports is reset here, because it may run twice and the second run
    // replaces the first.
    flags = kCollisionNone;
    steepLanding = false;
    touched.clear();
    glm::vec3 pos = start;
    float rise = stepUp + std::max(d.y, 0.0f);
    float risen = 0;
    if (rise > 0) {
      Hit h = sweep(pos, glm::vec3(0, rise, 0));
      risen = h.hit ? std::min(h.distance, rise) : rise;
      // A ceiling met by the lift for a step is not reported; it counts only when the move itself
      // goes up.
      if (h.hit && d.y > 0) {
        flags |= kCollisionAbove;
        touch(h);
      }
      pos.y += risen;
    }
    glm::vec3 remaining = across;
    // Four rounds are enough to slide along a few walls in turn; the limit also ends the back and
    // forth in a narrow corner.
    for (int i = 0; i < 4 && glm::length(remaining) > 1e-7f; ++i) {
      Hit h = sweep(pos, remaining);
      if (!h.hit) {
        pos += remaining;
        break;
      }
      float len = glm::length(remaining);
      glm::vec3 dir = remaining / len;
      float moved = std::min(h.distance, len);
      pos += dir * moved;
      remaining = dir * (len - moved);
      flags |= kCollisionSides;
      touch(h);
      // The normal is flattened so that sliding stays level and a sloped wall cannot push the body
      // up or down.
      glm::vec3 n(h.normal.x, 0, h.normal.z);
      if (glm::length(n) < 1e-6f) break;
      n = glm::normalize(n);
      // Removes the part of the motion that goes into the wall: (1,0,1) against a wall with normal
      // (-1,0,0) leaves (0,0,1).
      remaining -= n * glm::dot(remaining, n);
    }
    // Takes back the lift of the step and adds the fall. Step 0.3 with d.y = -0.1 drops 0.4; step
    // 0.3 with d.y = 0.2 rises 0.5 and drops 0.3, a net 0.2.
    float drop = std::max(risen - std::max(d.y, 0.0f), 0.0f) + std::max(-d.y, 0.0f);
    if (drop > 0 || wasGrounded) {
      // A grounded character with nothing to drop still probes a hair downward, so that it keeps
      // its contact with the ground while standing still.
      Hit h = sweep(pos, glm::vec3(0, -std::max(drop, 1e-5f), 0));
      if (h.hit && h.distance <= drop + 1e-5f) {
        pos.y -= std::min(h.distance, drop);
        touch(h);
        if (h.normal.y >= cosSlope || standsOnEdge(h, pos)) {
          flags |= kCollisionBelow;
        } else {
          flags |= kCollisionSides;
          steepLanding = true;
          // What is left of the fall slides down the steep face (or off the edge), so the body does
          // not hang on a slope it cannot stand on.
          glm::vec3 fall(0, -(drop - std::min(h.distance, drop)), 0);
          // Removes the part of the fall that goes into the surface. A fall of (0,-1,0) on a
          // normal of (0.8,0.6,0) leaves (0.48,-0.64,0), down and away from the slope.
          glm::vec3 slide = fall - h.normal * glm::dot(fall, h.normal);
          float len = glm::length(slide);
          if (len > 1e-6f) {
            Hit s = sweep(pos, slide);
            pos += slide / len * (s.hit ? std::min(s.distance, len) : len);
            touch(s);
          }
        }
      } else {
        pos.y -= drop;
      }
    }
    return pos;
  };
  uint32_t flags = kCollisionNone;
  bool steep = false;
  // The lift is used only when walking on the ground. In the air it would let a body climb ledges
  // it merely brushes.
  float stepUp = wasGrounded && moving ? std::max(c.stepOffset, 0.0f) : 0.0f;
  glm::vec3 pos = attempt(stepUp, flags, steep);
  // A step that ends on a slope too steep to stand on is not taken.
  if (stepUp > 0 && steep) pos = attempt(0.0f, flags, steep);
  glm::vec3 moved = pos - start;
  float dt = world_.time.deltaTime;
  // Taken from the distance really covered, so a character held by a wall reports no speed into
  // it.
  c.velocity_ = dt > 0 ? moved / dt : glm::vec3(0.0f);
  c.flags_ = flags;
  c.transform().SetPosition(pos - offset);
  Place(*e.object, pos, glm::quat(1, 0, 0, 0));
  dynamics_.updateSingleAabb(e.object.get());
  // Stored after SetPosition, so the next SyncOwn finds nothing changed and leaves the object
  // where this move put it.
  e.lastPos = c.transform().position();
  e.lastRot = glm::quat(1, 0, 0, 0);
  float moveLength = glm::length(moved);
  for (auto& t : touched) {
    t.moveDirection = moveLength > 1e-7f ? moved / moveLength : glm::vec3(0.0f);
    t.moveLength = moveLength;
  }
  c.hits_ = std::move(touched);
  // Listeners hear of the touches before Move returns, in the order they were met; a listener may
  // move or destroy things, so each reads its own copy.
  if (!c.onColliderHit.empty()) {
    // Each collider is tested again right before its call, because an earlier listener may have
    // destroyed it.
    std::vector<ControllerColliderHit> hits = c.hits_;
    for (const auto& t : hits)
      if (t.collider) c.onColliderHit.Invoke(t);
  }
  return flags;
}

// Components

Collider::~Collider() {
  // A collider destroyed without OnDisable still leaves the simulation; after a normal OnDisable
  // `sim_` is null and this does nothing.
  if (sim_) sim_->Remove(this);
}
void Collider::Reflect(Archive& a) {
  Component::Reflect(a);
  a("center", center);
  a("isTrigger", isTrigger);
}
void Collider::OnEnable() { PhysicsSim::Of(world()).Add(this); }
void Collider::OnDisable() {
  if (sim_) sim_->Remove(this);
}
Rigidbody* Collider::attachedRigidbody() const { return object().GetComponentInParent<Rigidbody>(); }

Object* RaycastHit::object() const {
  if (!collider) return nullptr;
  // A collider that is part of a body answers with the body's object, so hits on a limb lead to
  // the whole.
  if (Rigidbody* body = collider->attachedRigidbody()) return &body->object();
  return &collider->object();
}

void BoxCollider::Reflect(Archive& a) {
  Collider::Reflect(a);
  a("size", size);
}
void SphereCollider::Reflect(Archive& a) {
  Collider::Reflect(a);
  a("radius", radius);
}
void MeshCollider::Reflect(Archive& a) {
  Collider::Reflect(a);
  // The stored name differs from the member's. Changing it would lose the mesh of data saved under
  // the present one.
  a("mesh", sharedMesh);
  a("convex", convex);
}
void CapsuleCollider::Reflect(Archive& a) {
  Collider::Reflect(a);
  a("radius", radius);
  a("height", height);
  a("direction", direction);
}

// These Joint methods are defined here because PhysicsSim is a complete type only in this file.
Joint::~Joint() {
  if (sim_) sim_->Remove(this);
}
void Joint::OnEnable() { PhysicsSim::Of(world()).Add(this); }
void Joint::OnDisable() {
  if (sim_) sim_->Remove(this);
}

Rigidbody::~Rigidbody() {
  if (sim_) sim_->Remove(this);
}
void Rigidbody::Reflect(Archive& a) {
  Component::Reflect(a);
  a("mass", mass);
  a("drag", drag);
  a("angularDrag", angularDrag);
  a("useGravity", useGravity);
  a("isKinematic", isKinematic);
  a("constraints", constraints);
}
void Rigidbody::OnEnable() { PhysicsSim::Of(world()).Add(this); }
void Rigidbody::OnDisable() {
  if (sim_) sim_->Remove(this);
}
void Rigidbody::SetVelocity(const glm::vec3& v) {
  // A single NaN handed to Bullet would spread to whatever the body touches, so such input is
  // dropped.
  if (!Finite(v)) return;
  velocity_ = v;
  wake_ = true;
}
void Rigidbody::SetAngularVelocity(const glm::vec3& w) {
  if (!Finite(w)) return;
  angularVelocity_ = w;
  wake_ = true;
}
void Rigidbody::AddForce(const glm::vec3& f, ForceMode mode) {
  if (isKinematic || !Finite(f)) return;
  float m = std::max(mass, kMinMass);
  switch (mode) {
    case ForceMode::Force:
      force_ += f;
      break;
    case ForceMode::Acceleration:
      // Multiplied by the mass because Bullet divides the force by it again, which leaves the
      // acceleration as asked.
      force_ += f * m;
      break;
    case ForceMode::Impulse:
      // Changes the velocity at once, so it can be read back before the step: an impulse of 4 on
      // mass 2 adds 2.
      velocity_ += f / m;
      break;
    case ForceMode::VelocityChange:
      velocity_ += f;
      break;
  }
  wake_ = true;
}
void Rigidbody::AddTorque(const glm::vec3& t, ForceMode mode) {
  if (isKinematic || !Finite(t)) return;
  switch (mode) {
    case ForceMode::Force:
      torque_ += t;
      break;
    case ForceMode::Acceleration:
      angularAcceleration_ += t;
      break;
    case ForceMode::Impulse:
      // Held until the step, unlike a linear impulse, because turning it into a velocity needs the
      // inertia that the Bullet body holds.
      torqueImpulse_ += t;
      break;
    case ForceMode::VelocityChange:
      angularVelocity_ += t;
      break;
  }
  wake_ = true;
}
void Rigidbody::MovePosition(const glm::vec3& p) {
  // Only stored here; the next fixed step applies it. A second call before then replaces the
  // first.
  if (Finite(p)) targetPosition_ = p;
}
void Rigidbody::MoveRotation(const glm::quat& q) {
  // A zero quaternion has no direction to normalize and is refused along with non-finite ones.
  if (std::isfinite(q.w) && std::isfinite(q.x) && std::isfinite(q.y) && std::isfinite(q.z) &&
      glm::length(q) > 0)
    targetRotation_ = glm::normalize(q);
}
glm::vec3 Rigidbody::position() const { return transform().position(); }
glm::quat Rigidbody::rotation() const { return transform().rotation(); }
void Rigidbody::WakeUp() { wake_ = true; }
bool Rigidbody::IsSleeping() const { return sim_ && sim_->Sleeping(this); }

void CharacterBody::Reflect(Archive& a) {
  Collider::Reflect(a);
  a("radius", radius);
  a("height", height);
  a("slopeLimit", slopeLimit);
  a("stepOffset", stepOffset);
  a("skinWidth", skinWidth);
  a("minMoveDistance", minMoveDistance);
}

uint32_t CharacterBody::Move(const glm::vec3& displacement) {
  // Without a simulation there is nothing to sweep against, so the character stays put and the
  // previous flags are returned.
  if (!sim_) {
    LogWarning("CharacterBody.Move on '" + object().name + "', which is not active");
    return flags_;
  }
  return sim_->MoveCharacter(*this, displacement);
}

// Physics

namespace {
// The static Physics calls work on the current world, and the first of them may create its
// simulation.
PhysicsSim& Sim() { return PhysicsSim::Of(World::current()); }
}  // namespace

glm::vec3 Physics::gravity() { return Sim().gravity(); }
void Physics::SetGravity(const glm::vec3& g) {
  if (Finite(g)) Sim().SetGravity(g);
}
void Physics::IgnoreLayerCollision(int a, int b, bool ignore) { Sim().Ignore(a, b, ignore); }
bool Physics::GetIgnoreLayerCollision(int a, int b) { return Sim().Ignored(a, b); }

std::optional<RaycastHit> Physics::Raycast(const glm::vec3& origin, const glm::vec3& direction,
                                           float maxDistance, uint32_t layerMask, bool hitTriggers) {
  return Sim().ClosestRay(origin, direction, maxDistance, layerMask, hitTriggers);
}
std::vector<RaycastHit> Physics::RaycastAll(const glm::vec3& origin, const glm::vec3& direction,
                                            float maxDistance, uint32_t layerMask, bool hitTriggers) {
  return Sim().AllRay(origin, direction, maxDistance, layerMask, hitTriggers);
}
std::optional<RaycastHit> Physics::SphereCast(const glm::vec3& origin, float radius,
                                              const glm::vec3& direction, float maxDistance,
                                              uint32_t layerMask, bool hitTriggers) {
  // A radius of zero, below zero or NaN makes this a plain ray.
  if (!(radius > 0)) return Raycast(origin, direction, maxDistance, layerMask, hitTriggers);
  btSphereShape s(radius);
  return Sim().Sweep(s, origin, direction, maxDistance, layerMask, hitTriggers);
}
std::vector<Collider*> Physics::OverlapSphere(const glm::vec3& centre, float radius, uint32_t layerMask,
                                              bool hitTriggers) {
  if (!(radius > 0)) return {};
  btSphereShape s(radius);
  return Sim().Overlap(s, centre, glm::quat(1, 0, 0, 0), layerMask, hitTriggers);
}
std::vector<Collider*> Physics::OverlapBox(const glm::vec3& centre, const glm::vec3& halfExtents,
                                           const glm::quat& orientation, uint32_t layerMask,
                                           bool hitTriggers) {
  if (!Finite(halfExtents)) return {};
  // Negative extents are mirrored and flat ones thickened slightly, so a box with a zero side
  // still finds what it cuts.
  btBoxShape b(Bt(glm::max(glm::abs(halfExtents), glm::vec3(kMinExtent))));
  return Sim().Overlap(b, centre, orientation, layerMask, hitTriggers);
}

}  // namespace engine
