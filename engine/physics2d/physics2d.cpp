/*
 * Runs a Box2D world beside the scene and keeps the two in step. Each fixed step copies
 * transforms, settings and pending forces into Box2D (Sync), runs the solver, writes the new poses
 * to the transforms (WriteBack) and hands contacts to behaviours (Report). Components add
 * themselves when enabled and leave when disabled or destroyed; their Box2D bodies and fixtures
 * are made at the next sync, which a query also triggers once the set of components has changed.
 * The pose last exchanged is remembered for each body, so a move by code can be told from the
 * simulation's own write.
 */
#include "engine/physics2d/physics2d.h"

#include <box2d/box2d.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <glm/gtc/constants.hpp>
#include <memory>
#include <unordered_map>

#include "engine/core/log.h"
#include "engine/core/type.h"
#include "engine/data/archive.h"
#include "engine/physics/contact_delivery.h"
#include "engine/physics/contacts.h"
#include "engine/scene/world.h"

namespace engine {

namespace {

b2Vec2 B2(const glm::vec2& v) { return b2Vec2(v.x, v.y); }
glm::vec2 Glm(const b2Vec2& v) { return glm::vec2(v.x, v.y); }

uint32_t LayerBit(int layer) { return layer >= 0 && layer < 32 ? (1u << layer) : 0u; }

bool Present(const Component* c) {
  return c && c->alive() && c->enabled() && c->object().activeInHierarchy();
}

// The turn of a transform about the view axis, in radians, counter-clockwise.
float AngleOf(const Transform& t) {
  glm::vec3 x = t.rotation() * glm::vec3(1, 0, 0);
  return std::atan2(x.y, x.x);
}

constexpr float kRayLength = 1.0e5f;  // rays said to be endless stop here

// What a collider's fixtures were made from; a change makes them again.
struct ShapeKey {
  const TypeInfo* type = nullptr;
  std::vector<float> params;  // shape sizes in the body's frame, offset and turn included
  bool trigger = false;
  PhysicsMaterial2D material;
  // The contact filter reads the layer only when Box2D judges a pair, so a new layer has to remake
  // the fixtures for the pairs to be judged again.
  int layer = 0;
  bool operator==(const ShapeKey&) const = default;
};

}  // namespace

struct Body2D {
  b2Body* body = nullptr;
  // Pose last exchanged with the transform. SyncBody compares the transform with it to spot a move
  // made by code, and WriteBack compares the body with it to spot one made by the solver.
  glm::vec2 lastPos{NAN};
  float lastAngle = NAN;
  bool driven = false;  // a kinematic body moved by its transform in the last step
};

// The list of fixtures may be empty, for a box without area for instance; the entry still stands,
// so SyncCollider sees an unchanged key and does not try again at each step.
struct Fixtures2D {
  std::vector<b2Fixture*> fixtures;
  b2Body* body = nullptr;
  ShapeKey key;
};

class PhysicsSim2D final : public System, b2ContactFilter, b2ContactListener {
 public:
  explicit PhysicsSim2D(World& w) : world_(w), b2_(b2Vec2(0.0f, -9.81f)) {
    b2_.SetContactFilter(this);
    b2_.SetContactListener(this);
    // No sub-step pass for fast bodies: a landing is solved in the step it is reported for, so the
    // enter carries its impulse. Level geometry is thick enough for the speeds played.
    b2_.SetContinuousPhysics(false);
    world_.AddSystem(this);
  }
  ~PhysicsSim2D() override {
    world_.RemoveSystem(this);
    // Components can outlive the simulation; a cleared pointer keeps their OnDisable and
    // destructors from calling Remove on it. The Box2D bodies go with b2_.
    for (Collider2D* c : colliders_) c->sim_ = nullptr;
    for (Rigidbody2D* r : bodies_) r->sim_ = nullptr;
  }

  static PhysicsSim2D& Of(World& w) {
    auto& slot = w.Static<Slot>();
    if (!slot.sim) slot.sim = std::make_unique<PhysicsSim2D>(w);
    return *slot.sim;
  }
  static PhysicsSim2D* Existing(World& w) { return w.Static<Slot>().sim.get(); }

  void Add(Collider2D* c) {
    if (c->sim_) return;
    c->sim_ = this;
    // The position in this list is the order of arrival that contact reports and overlap results
    // are sorted by. A collider switched off and on again moves to the end.
    colliders_.push_back(c);
    dirty_ = true;
  }
  void Remove(Collider2D* c) {
    if (c->sim_ != this) return;
    c->sim_ = nullptr;
    std::erase(colliders_, c);
    // Fixtures go before the static body that holds them: destroying the body first would leave
    // DropFixtures with freed pointers.
    DropFixtures(c);
    if (auto it = statics_.find(c); it != statics_.end()) {
      b2_.DestroyBody(it->second.body);
      statics_.erase(it);
    }
    contacts_.Forget(c);
    dirty_ = true;
  }
  void Add(Rigidbody2D* r) {
    if (r->sim_) return;
    r->sim_ = this;
    bodies_.push_back(r);
    dirty_ = true;
  }
  void Remove(Rigidbody2D* r) {
    if (r->sim_ != this) return;
    // What it had goes back to the component, so a body switched on again carries on.
    if (b2Body* b = BodyOf(r)) {
      // While a body exists Box2D holds the live velocities and these fields can lag behind.
      // SyncBody starts the next body from them, in degrees here and radians there.
      r->velocity_ = Glm(b->GetLinearVelocity());
      r->angularVelocity_ = glm::degrees(b->GetAngularVelocity());
    }
    r->sim_ = nullptr;
    std::erase(bodies_, r);
    if (auto it = rigid_.find(r); it != rigid_.end()) {
      // Colliders on this body lose their fixture entries without a DestroyFixture call. They stay
      // in colliders_, so the next sync finds no entry for them and builds new fixtures, on a
      // static body if BodyFor finds no other.
      for (auto fit = fixtures_.begin(); fit != fixtures_.end();)
        if (fit->second.body == it->second.body)
          fit = fixtures_.erase(fit);  // the body's end takes its fixtures with it
        else
          ++fit;
      b2_.DestroyBody(it->second.body);
      rigid_.erase(it);
    }
    dirty_ = true;
  }

  b2Body* BodyOf(const Rigidbody2D* r) {
    auto it = rigid_.find(const_cast<Rigidbody2D*>(r));
    return it == rigid_.end() ? nullptr : it->second.body;
  }

  glm::vec2 gravity() const { return Glm(b2_.GetGravity()); }
  void SetGravity(const glm::vec2& g) {
    b2_.SetGravity(B2(g));
    // A sleeping body is not integrated, so without waking it would keep resting under the old
    // gravity.
    for (auto& [r, e] : rigid_) e.body->SetAwake(true);
  }
  void Ignore(int a, int b, bool ignore) {
    if (a < 0 || a > 31 || b < 0 || b > 31) {
      LogWarning("physics2d: layer out of range 0..31: " + std::to_string(a) + ", " + std::to_string(b));
      return;
    }
    if (ignore) {
      // Both rows are kept in step, so a lookup works in either order: ignoring 3 with 5 sets bit
      // 5 in row 3 and bit 3 in row 5.
      ignored_[size_t(a)] |= 1u << b;
      ignored_[size_t(b)] |= 1u << a;
    } else {
      ignored_[size_t(a)] &= ~(1u << b);
      ignored_[size_t(b)] &= ~(1u << a);
    }
    // Pairs are judged again under the new table.
    for (auto& [c, f] : fixtures_)
      for (b2Fixture* fx : f.fixtures) fx->Refilter();
  }
  bool Ignored(int a, int b) const {
    if (a < 0 || a > 31 || b < 0 || b > 31) return false;
    return (ignored_[size_t(a)] >> b) & 1u;
  }

  void FixedStep(float dt) override {
    Sync(dt);
    // Keyed by contact pointer, which Box2D may free and hand out again, so entries last for one
    // step only.
    impulses_.clear();
    // Taken after Sync and before Step, so contacts report the speed of approach rather than what
    // the solver left. A ball falling at (0, -5) onto the ground reports that, though it may be at
    // rest once Step returns.
    for (Rigidbody2D* r : bodies_)
      if (b2Body* b = BodyOf(r)) r->stepVelocity_ = Glm(b->GetLinearVelocity());
    b2_.Step(dt, 8, 3);
    WriteBack();
    Report();
  }

  void SyncForQuery() {
    // Adding or removing a component marks the simulation dirty; a moved transform alone does not,
    // so a query then answers from the last synced poses. The zero dt keeps kinematic bodies from
    // being given travel.
    if (dirty_) Sync(0.0f);
  }

  size_t bodyCount() const { return b2_.GetBodyCount(); }

  RaycastHit2D Raycast(const glm::vec2& o, const glm::vec2& d, float distance, uint32_t mask, bool triggers,
                       std::vector<RaycastHit2D>* all);
  std::vector<Collider2D*> OverlapCircle(const glm::vec2& p, float radius, uint32_t mask, bool triggers,
                                         bool firstOnly);

 private:
  struct Slot {
    std::unique_ptr<PhysicsSim2D> sim;
  };

  static Collider2D* ColliderOf(b2Fixture* f) {
    return f ? reinterpret_cast<Collider2D*>(f->GetUserData().pointer) : nullptr;
  }

  // b2ContactFilter
  bool ShouldCollide(b2Fixture* a, b2Fixture* b) override {
    Collider2D* ca = ColliderOf(a);
    Collider2D* cb = ColliderOf(b);
    // Colliders of one object never collide with one another, whatever the layer table says. Those
    // on different objects under one body are kept apart by Box2D itself.
    if (!ca || !cb || &ca->object() == &cb->object()) return false;
    return !Ignored(ca->object().layer, cb->object().layer);
  }
  // b2ContactListener: the impulses solved this step, for the contacts' report.
  void PostSolve(b2Contact* contact, const b2ContactImpulse* impulse) override {
    auto& out = impulses_[contact];
    out = {0.0f, 0.0f};
    for (int i = 0; i < impulse->count && i < 2; ++i) out[size_t(i)] = impulse->normalImpulses[i];
  }

  void DropFixtures(Collider2D* c) {
    auto it = fixtures_.find(c);
    if (it == fixtures_.end()) return;
    for (b2Fixture* f : it->second.fixtures) it->second.body->DestroyFixture(f);
    // Box2D works the mass out again from the remaining fixtures, so the body's own mass must be
    // restored. The pointer may be stale by the next sync, where it is compared before it is used.
    massDirty_.push_back(it->second.body);
    fixtures_.erase(it);
  }

  Rigidbody2D* BodyFor(const Collider2D& c) const {
    Rigidbody2D* r = c.attachedRigidbody();
    // A body that is disabled or not yet added counts as none, and the collider then stands alone
    // as static geometry.
    return r && r->sim_ == this && Present(r) ? r : nullptr;
  }

  void Sync(float dt);
  void SyncBody(Rigidbody2D& r, float dt);
  void SyncCollider(Collider2D& c);
  ShapeKey KeyFor(const Collider2D& c, const Transform* bodyFrame) const;
  void MakeFixtures(Collider2D& c, b2Body* body, const ShapeKey& key);
  void FixMass(b2Body* body);
  void WriteBack();
  void Report();

  World& world_;
  b2World b2_;
  std::array<uint32_t, 32> ignored_{};
  std::vector<Collider2D*> colliders_;
  std::vector<Rigidbody2D*> bodies_;
  std::unordered_map<Rigidbody2D*, Body2D> rigid_;
  std::unordered_map<Collider2D*, Body2D> statics_;  // a static body each for colliders without one
  std::unordered_map<Collider2D*, Fixtures2D> fixtures_;
  std::unordered_map<const b2Contact*, std::array<float, 2>> impulses_;
  std::vector<b2Body*> massDirty_;
  BasicContactDispatcher<ContactPair2D> contacts_;
  bool dirty_ = true;
};

// Sync: scene to simulation

void PhysicsSim2D::Sync(float dt) {
  dirty_ = false;
  // Bodies first: fixtures can only be attached to bodies that exist. Masses last, because
  // creating or destroying a fixture makes Box2D derive the mass from areas again.
  for (size_t i = 0; i < bodies_.size(); ++i) SyncBody(*bodies_[i], dt);
  for (size_t i = 0; i < colliders_.size(); ++i) SyncCollider(*colliders_[i]);
  std::sort(massDirty_.begin(), massDirty_.end());
  massDirty_.erase(std::unique(massDirty_.begin(), massDirty_.end()), massDirty_.end());
  // A queued pointer may belong to a body destroyed since, or to a collider's static body. Looking
  // it up in rigid_ without following it filters out both.
  for (b2Body* b : massDirty_) {
    bool alive = std::any_of(rigid_.begin(), rigid_.end(), [&](auto& kv) { return kv.second.body == b; });
    if (alive) FixMass(b);
  }
  massDirty_.clear();
}

void PhysicsSim2D::FixMass(b2Body* body) {
  if (body->GetType() != b2_dynamicBody) return;
  auto* r = reinterpret_cast<Rigidbody2D*>(body->GetUserData().pointer);
  body->ResetMassData();  // from the fixtures at density 1, then scaled to the body's mass
  b2MassData md;
  body->GetMassData(&md);
  const float mass = std::max(r ? r->mass : 1.0f, 1.0e-4f);
  if (md.mass > 0.0f) {
    // Mass and inertia are scaled alike, keeping the shape's distribution. A 2 by 2 box weighs 4
    // at density 1; with a body mass of 2 its inertia is halved.
    md.I *= mass / md.mass;
  } else {
    md.I = mass * 0.1f;  // no shape: a small disc's worth
    md.center = b2Vec2(0.0f, 0.0f);
  }
  md.mass = mass;
  body->SetMassData(&md);
}

void PhysicsSim2D::SyncBody(Rigidbody2D& r, float dt) {
  if (!Present(&r)) return;
  Body2D& e = rigid_[&r];
  const b2BodyType type = r.bodyType == RigidbodyType2D::Dynamic     ? b2_dynamicBody
                          : r.bodyType == RigidbodyType2D::Kinematic ? b2_kinematicBody
                                                                     : b2_staticBody;
  const glm::vec2 pos(r.transform().position());
  const float angle = AngleOf(r.transform());
  if (!e.body) {
    b2BodyDef def;
    def.type = type;
    def.position = B2(pos);
    def.angle = angle;
    def.linearVelocity = B2(r.velocity_);
    def.angularVelocity = glm::radians(r.angularVelocity_);
    def.userData.pointer = reinterpret_cast<uintptr_t>(&r);
    e.body = b2_.CreateBody(&def);
    e.lastPos = pos;
    e.lastAngle = angle;
    massDirty_.push_back(e.body);
  }
  b2Body* b = e.body;
  if (b->GetType() != type) {
    b->SetType(type);
    massDirty_.push_back(b);
  }
  if (b->GetGravityScale() != r.gravityScale) b->SetGravityScale(r.gravityScale);
  if (b->GetLinearDamping() != r.drag) b->SetLinearDamping(r.drag);
  if (b->GetAngularDamping() != r.angularDrag) b->SetAngularDamping(r.angularDrag);
  if (b->IsFixedRotation() != r.freezeRotation) b->SetFixedRotation(r.freezeRotation);
  // SetFixedRotation above makes Box2D reset the mass from the fixtures, and this comparison
  // queues its repair. The floor is the one FixMass uses, so a mass of 0 settles at 0.0001 instead
  // of being queued at each sync.
  if (type == b2_dynamicBody && b->GetMass() != std::max(r.mass, 1.0e-4f)) massDirty_.push_back(b);

  // The transform moved by code since the simulation last wrote it.
  const bool moved = pos != e.lastPos || angle != e.lastAngle;
  if (type == b2_kinematicBody) {
    // Between steps (a query) a move waits for the step, which travels it: placed at once it would
    // carry nothing along.
    if (dt > 0.0f && moved) {
      // Travels there during the step, so what rides on it is carried along.
      b->SetLinearVelocity(B2((pos - e.lastPos) / dt));
      // The shorter way round: from 3.1 to -3.1 the difference is -6.2, which becomes about 0.083
      // instead of nearly a full turn back.
      float turn = std::remainder(angle - e.lastAngle, glm::two_pi<float>());
      b->SetAngularVelocity(turn / dt);
      e.driven = true;
    } else if (dt > 0.0f && e.driven) {
      // Without this the body would coast on with the speed of its last move. Only driven bodies
      // are stopped, so a velocity given through SetVelocity keeps working.
      b->SetLinearVelocity(b2Vec2(0.0f, 0.0f));
      b->SetAngularVelocity(0.0f);
      e.driven = false;
    }
  } else if (moved) {
    // Dynamic and static bodies are placed rather than made to travel, and a dynamic one keeps its
    // velocity. A sleeping body has to be woken, or it would hang where it was put.
    b->SetTransform(B2(pos), angle);
    b->SetAwake(true);
    e.lastPos = pos;
    e.lastAngle = angle;
  }
  // Pushes gathered while there was no body. They are cleared once handed over, since Box2D then
  // keeps the force itself until the step uses it.
  if (r.force_ != glm::vec2(0.0f)) {
    b->ApplyForceToCenter(B2(r.force_), true);
    r.force_ = glm::vec2(0.0f);
  }
  if (r.impulse_ != glm::vec2(0.0f)) {
    b->ApplyLinearImpulseToCenter(B2(r.impulse_), true);
    r.impulse_ = glm::vec2(0.0f);
  }
}

// Describes the collider as plain numbers in the body's frame, so one comparison tells whether
// size, offset, scale, material, trigger flag or layer changed. A Box2D body has no scale, so
// scale is worked into the numbers.
ShapeKey PhysicsSim2D::KeyFor(const Collider2D& c, const Transform* bodyFrame) const {
  ShapeKey k;
  k.type = &c.Type();
  k.trigger = c.isTrigger;
  k.material = c.sharedMaterial;
  k.layer = c.object().layer;
  // The collider's frame in the body's: where its local points land.
  const Transform& t = c.transform();
  glm::vec3 scale = t.lossyScale();
  glm::vec2 origin(0.0f);
  float turn = 0.0f;
  if (bodyFrame && bodyFrame != &t) {
    glm::vec3 local = bodyFrame->InverseTransformPoint(t.position());
    glm::vec3 bodyScale = bodyFrame->lossyScale();
    origin = glm::vec2(local) * glm::vec2(bodyScale);
    turn = AngleOf(t) - AngleOf(*bodyFrame);
  }
  auto place = [&](glm::vec2 p) {
    // Scale, then turn, then shift. An offset of (1, 0) with scale (2, 1), a quarter turn and
    // origin (0, 3) goes to (2, 0), (0, 2) and finally (0, 5).
    p *= glm::vec2(scale);
    const float cs = std::cos(turn), sn = std::sin(turn);
    return origin + glm::vec2(cs * p.x - sn * p.y, sn * p.x + cs * p.y);
  };
  auto push = [&](glm::vec2 p) {
    k.params.push_back(p.x);
    k.params.push_back(p.y);
  };
  if (auto* box = Cast<BoxCollider2D>(&c)) {
    // A box stores centre x and y, half width, half height and turn, in that order, and
    // MakeFixtures reads them by index. Size (2, 1) at scale (-3, 1) gives half extents (3, 0.5);
    // a mirrored object keeps positive sizes.
    push(place(c.offset));
    push(glm::abs(box->size * glm::vec2(scale)) * 0.5f);
    k.params.push_back(turn);
  } else if (auto* circle = Cast<CircleCollider2D>(&c)) {
    push(place(c.offset));
    // A circle cannot become an ellipse, so the larger scale wins: radius 0.5 at scale (2, 3)
    // gives 1.5.
    k.params.push_back(std::fabs(circle->radius) * std::max(std::fabs(scale.x), std::fabs(scale.y)));
  } else if (auto* edge = Cast<EdgeCollider2D>(&c)) {
    for (const glm::vec2& p : edge->points) push(place(p + c.offset));
  }
  return k;
}

void PhysicsSim2D::MakeFixtures(Collider2D& c, b2Body* body, const ShapeKey& key) {
  Fixtures2D& f = fixtures_[&c];
  f.body = body;
  f.key = key;
  b2FixtureDef def;
  def.friction = std::max(key.material.friction, 0.0f);
  def.restitution = std::clamp(key.material.bounciness, 0.0f, 1.0f);
  def.density = 1.0f;
  def.isSensor = key.trigger;
  def.userData.pointer = reinterpret_cast<uintptr_t>(&c);
  const auto& p = key.params;
  if (key.type == &TypeOf<BoxCollider2D>()) {
    if (p[2] <= 0.0f || p[3] <= 0.0f) return;  // a box without area takes no part
    b2PolygonShape shape;
    shape.SetAsBox(std::max(p[2], b2_linearSlop), std::max(p[3], b2_linearSlop), b2Vec2(p[0], p[1]), p[4]);
    def.shape = &shape;
    f.fixtures.push_back(body->CreateFixture(&def));
  } else if (key.type == &TypeOf<CircleCollider2D>()) {
    if (p[2] <= 0.0f) return;
    b2CircleShape shape;
    shape.m_p = b2Vec2(p[0], p[1]);
    shape.m_radius = p[2];
    def.shape = &shape;
    f.fixtures.push_back(body->CreateFixture(&def));
  } else {
    // Each segment of the line its own two-sided edge.
    for (size_t i = 0; i + 3 < p.size(); i += 2) {
      b2Vec2 v1(p[i], p[i + 1]), v2(p[i + 2], p[i + 3]);
      // Nearly coincident points give no edge of their own, but the walk goes on, so the next
      // segment still starts from the later of the two.
      if (b2DistanceSquared(v1, v2) <= b2_linearSlop * b2_linearSlop) continue;
      b2EdgeShape shape;
      shape.SetTwoSided(v1, v2);
      def.shape = &shape;
      f.fixtures.push_back(body->CreateFixture(&def));
    }
  }
  massDirty_.push_back(body);
}

void PhysicsSim2D::SyncCollider(Collider2D& c) {
  if (!Present(&c)) return;
  Rigidbody2D* r = BodyFor(c);
  b2Body* body = nullptr;
  const Transform* frame = nullptr;
  if (r) {
    if (auto it = rigid_.find(r); it != rigid_.end()) body = it->second.body;
    frame = &r->transform();
    if (auto it = statics_.find(&c); it != statics_.end()) {
      // The collider has come under a body since the last sync. Its own static body must go, and
      // the fixtures before it, as they are destroyed through that body.
      DropFixtures(&c);
      b2_.DestroyBody(it->second.body);
      statics_.erase(it);
    }
  }
  if (!body) {
    // Stands alone: a static body of its own, placed where its object is.
    Body2D& s = statics_[&c];
    const glm::vec2 pos(c.transform().position());
    const float angle = AngleOf(c.transform());
    if (!s.body) {
      b2BodyDef def;
      def.type = b2_staticBody;
      def.position = B2(pos);
      def.angle = angle;
      s.body = b2_.CreateBody(&def);
    } else if (pos != s.lastPos || angle != s.lastAngle) {
      s.body->SetTransform(B2(pos), angle);
    }
    s.lastPos = pos;
    s.lastAngle = angle;
    body = s.body;
    frame = &c.transform();
  }
  ShapeKey key = KeyFor(c, frame);
  auto it = fixtures_.find(&c);
  // Nothing changed, so the fixtures stay. Remaking them at each step would destroy their Box2D
  // contacts, along with the impulses the solver carries from one step to the next.
  if (it != fixtures_.end() && it->second.body == body && it->second.key == key) return;
  DropFixtures(&c);
  MakeFixtures(c, body, key);
}

// Write-back: simulation to scene

void PhysicsSim2D::WriteBack() {
  for (Rigidbody2D* r : bodies_) {
    auto it = rigid_.find(r);
    if (it == rigid_.end() || !Present(r)) continue;
    Body2D& e = it->second;
    if (e.body->GetType() == b2_staticBody) continue;
    const glm::vec2 p = Glm(e.body->GetPosition());
    const float a = e.body->GetAngle();
    Transform& t = r->transform();
    // The depth is kept, as Box2D knows only x and y. Unchanged parts are not written back.
    if (p != e.lastPos) t.SetPosition(glm::vec3(p, t.position().z));
    if (a != e.lastAngle) {
      // Only the turn about the view axis: a flip is the scale's business.
      t.SetRotation(glm::angleAxis(a, glm::vec3(0, 0, 1)));
    }
    // As read back, so the next step tells a move by code from its own write.
    e.lastPos = glm::vec2(t.position());
    e.lastAngle = AngleOf(t);
  }
}

// Contacts

void PhysicsSim2D::Report() {
  // The contact list is walked to its end before delivery starts, since a handler may destroy
  // colliders and with them contacts in that list.
  std::vector<ContactPair2D> now;
  std::unordered_map<uint64_t, size_t> seen;  // a collider pair made of several fixtures counts once
  for (b2Contact* k = b2_.GetContactList(); k; k = k->GetNext()) {
    if (!k->IsTouching()) continue;
    Collider2D* a = ColliderOf(k->GetFixtureA());
    Collider2D* b = ColliderOf(k->GetFixtureB());
    if (!a || !b || !Present(a) || !Present(b)) continue;
    const bool trigger = k->GetFixtureA()->IsSensor() || k->GetFixtureB()->IsSensor();
    if (a > b) std::swap(a, b);  // one order per pair, whatever order the fixtures came in
    const bool swapped = a != ColliderOf(k->GetFixtureA());
    uint64_t id =
        (uint64_t(reinterpret_cast<uintptr_t>(a)) * 1000003u) ^ uint64_t(reinterpret_cast<uintptr_t>(b));
    size_t index;
    if (auto it = seen.find(id); it != seen.end()) {
      index = it->second;
    } else {
      index = now.size();
      seen.emplace(id, index);
      ContactPair2D& p = now.emplace_back();
      p.a = Ref<Collider2D>(a);
      p.b = Ref<Collider2D>(b);
      p.rawA = a;
      p.rawB = b;
      p.trigger = trigger;
      auto velocityOf = [](Collider2D* c) {
        Rigidbody2D* r = c->attachedRigidbody();
        return r ? r->stepVelocity_ : glm::vec2(0.0f);
      };
      p.velocityA = velocityOf(a);
      p.velocityB = velocityOf(b);
    }
    if (trigger) continue;
    b2WorldManifold wm;
    k->GetWorldManifold(&wm);
    const int count = k->GetManifold()->pointCount;
    auto imp = impulses_.find(k);
    // The manifold's normal points from fixture A to B; seen from a it points toward a.
    glm::vec2 toA = -Glm(wm.normal);
    if (swapped) toA = -toA;
    for (int i = 0; i < count; ++i) {
      ContactPoint2D cp;
      cp.point = Glm(wm.points[i]);
      cp.normal = toA;
      cp.separation = wm.separations[i];
      // A contact between sleeping bodies is not solved and has no entry, so it reports 0.
      cp.normalImpulse = imp != impulses_.end() ? imp->second[size_t(i)] : 0.0f;
      now[index].contacts.push_back(cp);
    }
  }
  // The list's order follows the simulation's insides; sorted by the colliders' order of arrival, the
  // calls come in the same order on every run.
  std::unordered_map<const Collider2D*, size_t> order;
  for (size_t i = 0; i < colliders_.size(); ++i) order.emplace(colliders_[i], i);
  auto rank = [&](const Collider2D* c) {
    auto it = order.find(c);
    return it == order.end() ? colliders_.size() : it->second;
  };
  std::stable_sort(now.begin(), now.end(), [&](const ContactPair2D& x, const ContactPair2D& y) {
    const size_t xa = rank(x.rawA), xb = rank(x.rawB), ya = rank(y.rawA), yb = rank(y.rawB);
    // Colliders ranked 2 and 0 give (0, 2) and come after a pair ranked 1 and 0, which gives (0,
    // 1); which of the two is a does not matter.
    return std::pair(std::min(xa, xb), std::max(xa, xb)) < std::pair(std::min(ya, yb), std::max(ya, yb));
  });
  contacts_.Step(std::move(now),
                 [this](const ContactPair2D& p, ContactPhase phase) { DeliverContact2D(world_, p, phase); });
}

// Queries

RaycastHit2D PhysicsSim2D::Raycast(const glm::vec2& o, const glm::vec2& d, float distance, uint32_t mask,
                                   bool triggers, std::vector<RaycastHit2D>* all) {
  SyncForQuery();
  RaycastHit2D none;
  const float len = glm::length(d);
  if (!(len > 0.0f) || !std::isfinite(len)) return none;
  const glm::vec2 dir = d / len;
  // An infinite or NaN distance means the full length; a negative one becomes 0 and hits nothing.
  // Finite ones are cut at kRayLength as well.
  const float reach = std::isfinite(distance) ? std::min(std::max(distance, 0.0f), kRayLength) : kRayLength;
  if (reach <= 0.0f) return none;
  struct Collect : b2RayCastCallback {
    uint32_t mask;
    bool triggers;
    std::vector<RaycastHit2D> hits;
    float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal, float fraction) override {
      Collider2D* c = ColliderOf(f);
      if (!c || (!triggers && f->IsSensor()) || !(LayerBit(c->object().layer) & mask)) return -1.0f;
      RaycastHit2D h;
      h.point = Glm(point);
      h.normal = Glm(normal);
      h.fraction = fraction;
      h.collider = c;
      hits.push_back(h);
      return 1.0f;  // all of them: the nearest is picked after
    }
  } cb;
  cb.mask = mask;
  cb.triggers = triggers;
  b2_.RayCast(&cb, B2(o), B2(o + dir * reach));
  for (auto& h : cb.hits) h.distance = h.fraction * reach;
  std::stable_sort(cb.hits.begin(), cb.hits.end(),
                   [](const RaycastHit2D& x, const RaycastHit2D& y) { return x.fraction < y.fraction; });
  // A collider of several segments answers once, at its nearest.
  std::vector<RaycastHit2D> unique;
  for (auto& h : cb.hits)
    if (std::none_of(unique.begin(), unique.end(), [&](auto& u) { return u.collider == h.collider; }))
      unique.push_back(h);
  if (all) *all = unique;
  return unique.empty() ? none : unique.front();
}

std::vector<Collider2D*> PhysicsSim2D::OverlapCircle(const glm::vec2& p, float radius, uint32_t mask,
                                                     bool triggers, bool firstOnly) {
  SyncForQuery();
  std::vector<Collider2D*> out;
  if (!(radius >= 0.0f) || !std::isfinite(radius)) return out;
  b2CircleShape probe;
  probe.m_p = b2Vec2(0.0f, 0.0f);
  probe.m_radius = std::max(radius, b2_linearSlop);
  b2Transform at(B2(p), b2Rot(0.0f));
  struct Query : b2QueryCallback {
    std::vector<b2Fixture*> found;
    bool ReportFixture(b2Fixture* f) override {
      found.push_back(f);
      return true;
    }
  } q;
  b2AABB box;
  box.lowerBound = B2(p - glm::vec2(radius));
  box.upperBound = B2(p + glm::vec2(radius));
  // The box query is coarse: it answers fixtures whose stored bounds overlap, so each is tested
  // against the circle itself below.
  b2_.QueryAABB(&q, box);
  for (b2Fixture* f : q.found) {
    Collider2D* c = ColliderOf(f);
    if (!c || (!triggers && f->IsSensor()) || !(LayerBit(c->object().layer) & mask)) continue;
    if (std::find(out.begin(), out.end(), c) != out.end()) continue;
    const b2Shape* shape = f->GetShape();
    bool touches = false;
    for (int i = 0; i < shape->GetChildCount() && !touches; ++i)
      touches = b2TestOverlap(shape, i, &probe, 0, f->GetBody()->GetTransform(), at);
    if (!touches) continue;
    out.push_back(c);
  }
  // The colliders' order of arrival, not the tree's.
  std::unordered_map<const Collider2D*, size_t> order;
  for (size_t i = 0; i < colliders_.size(); ++i) order.emplace(colliders_[i], i);
  // Each collider found is in the map, since only listed colliders have fixtures, so the lookup
  // never inserts. Cutting after the sort makes the first result the earliest arrival, not the
  // nearest to the point.
  std::sort(out.begin(), out.end(), [&](Collider2D* x, Collider2D* y) { return order[x] < order[y]; });
  if (firstOnly && out.size() > 1) out.resize(1);
  return out;
}

// Delivery

namespace {
struct Hooks2D {
  using Collision = Collision2D;
  static constexpr const char* kTriggerNames[] = {"OnTriggerEnter2D", "OnTriggerStay2D", "OnTriggerExit2D"};
  static constexpr const char* kCollisionNames[] = {"OnCollisionEnter2D", "OnCollisionStay2D",
                                                    "OnCollisionExit2D"};
  static void Fill(Collision2D& c, const ContactPair2D& p, int side, Collider2D& self, Collider2D& other) {
    c.collider = &other;
    c.otherCollider = &self;
    c.rigidbody = other.attachedRigidbody();
    c.otherRigidbody = self.attachedRigidbody();
    c.relativeVelocity = side == 0 ? p.velocityA - p.velocityB : p.velocityB - p.velocityA;
    c.contacts = p.contacts;
    // Normals in the pair point toward a, so side 1 turns them round in its own copy. For a floor
    // as a and a ball as b, (0, -1) becomes (0, 1), and a solved 3 adds an impulse of (0, 3) on
    // the ball.
    if (side == 1)
      for (auto& point : c.contacts) point.normal = -point.normal;
    for (auto& point : c.contacts) c.impulse += point.normal * point.normalImpulse;
  }
  static void Trigger(Behaviour& b, ContactPhase phase, Collider2D* other) {
    if (phase == ContactPhase::Enter)
      b.OnTriggerEnter2D(other);
    else if (phase == ContactPhase::Stay)
      b.OnTriggerStay2D(other);
    else
      b.OnTriggerExit2D(other);
  }
  static void Hit(Behaviour& b, ContactPhase phase, Collision2D& c) {
    if (phase == ContactPhase::Enter)
      b.OnCollisionEnter2D(c);
    else if (phase == ContactPhase::Stay)
      b.OnCollisionStay2D(c);
    else
      b.OnCollisionExit2D(c);
  }
};
}  // namespace

void DeliverContact2D(World& world, const ContactPair2D& p, ContactPhase phase) {
  DeliverPair<Hooks2D>(world, p, phase);
}

// Components

void PhysicsMaterial2D::Reflect(Archive& a) {
  a("friction", friction);
  a("bounciness", bounciness);
}

Collider2D::~Collider2D() {
  // Catches a collider destroyed without being disabled first; after OnDisable sim_ is null and
  // nothing happens.
  if (sim_) sim_->Remove(this);
}
void Collider2D::Reflect(Archive& a) {
  Component::Reflect(a);
  a("offset", offset);
  a("isTrigger", isTrigger);
  a("material", sharedMaterial);
}
void Collider2D::OnEnable() { PhysicsSim2D::Of(world()).Add(this); }
void Collider2D::OnDisable() {
  if (sim_) sim_->Remove(this);
}
Rigidbody2D* Collider2D::attachedRigidbody() const { return object().GetComponentInParent<Rigidbody2D>(); }

void BoxCollider2D::Reflect(Archive& a) {
  Collider2D::Reflect(a);
  a("size", size);
}
void CircleCollider2D::Reflect(Archive& a) {
  Collider2D::Reflect(a);
  a("radius", radius);
}
void EdgeCollider2D::Reflect(Archive& a) {
  Collider2D::Reflect(a);
  a("points", points);
}

Rigidbody2D::~Rigidbody2D() {
  if (sim_) sim_->Remove(this);
}
void Rigidbody2D::Reflect(Archive& a) {
  Component::Reflect(a);
  a("bodyType", bodyType);
  a("mass", mass);
  a("gravityScale", gravityScale);
  a("drag", drag);
  a("angularDrag", angularDrag);
  a("freezeRotation", freezeRotation);
  a("velocity", velocity_);
}
void Rigidbody2D::OnEnable() { PhysicsSim2D::Of(world()).Add(this); }
void Rigidbody2D::OnDisable() {
  if (sim_) sim_->Remove(this);
}
glm::vec2 Rigidbody2D::velocity() const {
  if (sim_)
    if (b2Body* b = sim_->BodyOf(this)) return Glm(b->GetLinearVelocity());
  return velocity_;
}
void Rigidbody2D::SetVelocity(const glm::vec2& v) {
  velocity_ = v;
  if (sim_)
    if (b2Body* b = sim_->BodyOf(this)) b->SetLinearVelocity(B2(v));
}
float Rigidbody2D::angularVelocity() const {
  if (sim_)
    if (b2Body* b = sim_->BodyOf(this)) return glm::degrees(b->GetAngularVelocity());
  return angularVelocity_;
}
void Rigidbody2D::SetAngularVelocity(float degrees) {
  angularVelocity_ = degrees;
  if (sim_)
    if (b2Body* b = sim_->BodyOf(this)) b->SetAngularVelocity(glm::radians(degrees));
}
void Rigidbody2D::AddForce(const glm::vec2& f, ForceMode2D mode) {
  // Pushes on kinematic and static bodies are dropped, not saved for a later change of type.
  if (bodyType != RigidbodyType2D::Dynamic) return;
  b2Body* b = sim_ ? sim_->BodyOf(this) : nullptr;
  if (mode == ForceMode2D::Force) {
    // With a body, Box2D holds the force until the next step, while an impulse changes the
    // velocity at once. Otherwise both add up here until SyncBody creates the body.
    if (b)
      b->ApplyForceToCenter(B2(f), true);
    else
      force_ += f;
  } else {
    if (b)
      b->ApplyLinearImpulseToCenter(B2(f), true);
    else
      impulse_ += f;
  }
}
glm::vec2 Rigidbody2D::position() const {
  if (sim_)
    if (b2Body* b = sim_->BodyOf(this)) return Glm(b->GetPosition());
  return glm::vec2(transform().position());
}
void Rigidbody2D::MovePosition(const glm::vec2& p) {
  // Only the transform moves here. The next step makes a kinematic body travel the distance, while
  // a dynamic one is placed there.
  Transform& t = transform();
  t.SetPosition(glm::vec3(p, t.position().z));
}
void Rigidbody2D::WakeUp() {
  if (sim_)
    if (b2Body* b = sim_->BodyOf(this)) b->SetAwake(true);
}

// Physics2D

namespace {
// Creates the simulation on first use, so queries also work in a world that has no 2D components
// yet.
PhysicsSim2D& Sim() { return PhysicsSim2D::Of(World::current()); }
}  // namespace

glm::vec2 Physics2D::gravity() { return Sim().gravity(); }
void Physics2D::SetGravity(const glm::vec2& g) { Sim().SetGravity(g); }
void Physics2D::IgnoreLayerCollision(int a, int b, bool ignore) { Sim().Ignore(a, b, ignore); }
bool Physics2D::GetIgnoreLayerCollision(int a, int b) { return Sim().Ignored(a, b); }
RaycastHit2D Physics2D::Raycast(const glm::vec2& origin, const glm::vec2& direction, float distance,
                                uint32_t layerMask, bool hitTriggers) {
  return Sim().Raycast(origin, direction, distance, layerMask, hitTriggers, nullptr);
}
std::vector<RaycastHit2D> Physics2D::RaycastAll(const glm::vec2& origin, const glm::vec2& direction,
                                                float distance, uint32_t layerMask, bool hitTriggers) {
  std::vector<RaycastHit2D> all;
  Sim().Raycast(origin, direction, distance, layerMask, hitTriggers, &all);
  return all;
}
Collider2D* Physics2D::OverlapCircle(const glm::vec2& point, float radius, uint32_t layerMask,
                                     bool hitTriggers) {
  auto found = Sim().OverlapCircle(point, radius, layerMask, hitTriggers, true);
  return found.empty() ? nullptr : found.front();
}
std::vector<Collider2D*> Physics2D::OverlapCircleAll(const glm::vec2& point, float radius, uint32_t layerMask,
                                                     bool hitTriggers) {
  return Sim().OverlapCircle(point, radius, layerMask, hitTriggers, false);
}
// Includes the static body of each collider that stands alone, not just those of Rigidbody2D
// components.
size_t Physics2D::bodyCount() { return Sim().bodyCount(); }

void RegisterPhysics2DTypes() {
  Types::Register<Collider2D>();
  Types::Register<BoxCollider2D>();
  Types::Register<CircleCollider2D>();
  Types::Register<EdgeCollider2D>();
  Types::Register<Rigidbody2D>();
}

}  // namespace engine
