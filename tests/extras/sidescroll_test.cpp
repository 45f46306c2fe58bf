// The 2D platformer: the body's ground check and landing, the variable jump height, crouching under a
// ceiling, a moving platform carrying the player, the waypoint mover, and the level's respawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/physics2d/physics2d.h"
#include "engine/scene/world.h"
#include "extras/Register.h"
#include "extras/sidescroll/LevelLogic_Quorl.h"
#include "extras/sidescroll/PathTween.h"
#include "extras/sidescroll/PlayerController2D.h"
#include "world/input/InputManager.h"

namespace {

using engine::Object;

constexpr int kGround = 8;
constexpr int kPlayer = 9;

class Tally : public engine::Behaviour {
  ENGINE_TYPE(Tally, engine::Behaviour)
 public:
  int calls = 0;
  void Hit() { ++calls; }
};

engine::BoundEvent Wire(Tally* t) {
  engine::BoundCall call;
  call.target = engine::Ref<engine::Entity>(t);
  call.method = "Hit";
  call.info = Tally::StaticType().FindMethod("Hit");
  engine::BoundEvent e;
  e.calls.push_back(call);
  return e;
}

class SideScrollTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterGameTypes();
    engine::Types::Method("Hit", &Tally::Hit);
    world.fixedFrameDelta = 0.02;  // one physics step a frame
    world.CreateScene("Level");
    tally = world.CreateObject("Tally")->AddComponent<Tally>();
    // The keyboard would set the axes every frame: the tests give the input themselves.
    InputManager::Instance()->Disable(true);
    world.StepFrames(2);
  }

  Object* Solid(const std::string& name, glm::vec2 centre, glm::vec2 size) {
    Object* o = engine::world().CreateObject(name);
    o->layer = kGround;
    o->transform().SetPosition(glm::vec3(centre, 0));
    o->AddComponent<engine::BoxCollider2D>()->size = size;
    return o;
  }

  // Feet at its origin: a circle for the legs, a box for the head that crouching switches off.
  PlayerController2D* Player(glm::vec2 feet) {
    Object* o = engine::world().CreateObject("Player");
    o->layer = kPlayer;
    o->transform().SetPosition(glm::vec3(feet, 0));
    auto* legs = o->AddComponent<engine::CircleCollider2D>();
    legs->radius = 0.4f;
    legs->offset = {0, 0.4f};
    legs->sharedMaterial.friction = 0;  // runs by setting its speed: no drag on the ground
    auto* head = o->AddComponent<engine::BoxCollider2D>();
    head->size = {0.7f, 0.8f};
    head->offset = {0, 1.0f};
    head->sharedMaterial.friction = 0;
    auto* body = o->AddComponent<engine::Rigidbody2D>();
    body->mass = 5;
    body->gravityScale = 2;
    body->freezeRotation = true;
    Object* ground = engine::world().CreateObject("GroundCheck", o);
    ground->transform().localPosition = {0, 0, 0};
    Object* ceiling = engine::world().CreateObject("CeilingCheck", o);
    ceiling->transform().localPosition = {0, 1.45f, 0};
    auto* p = o->AddComponent<PlayerController2D>();
    p->m_WhatIsGround = 1u << kGround;
    p->m_GroundCheck = engine::Ref<Object>(ground);
    p->m_CeilingCheck = engine::Ref<Object>(ceiling);
    p->m_CrouchDisableCollider = engine::Ref<engine::Collider2D>(head);
    return p;
  }

  void Frames(int n) { world.StepFrames(n); }
  CharacterJumpingOperation* jumpOp() {
    return InputManager::Instance()->GetOperation<CharacterJumpingOperation>();
  }
  CharacterMovementOperation* moveOp() {
    return InputManager::Instance()->GetOperation<CharacterMovementOperation>();
  }

  engine::World world;
  Tally* tally = nullptr;
};

TEST_F(SideScrollTest, TheGroundCheckSeesOnlyTheGroundLayerAndRaisesTheLandingPerCollider) {
  // Two ground boxes meet under the landing spot; a box of another layer stands beside.
  Solid("Left", {-1, -0.5f}, {2, 1});
  Solid("Right", {1, -0.5f}, {2, 1});
  Object* other = Solid("Other layer", {10, -0.5f}, {2, 1});
  other->layer = 0;
  PlayerController2D* p = Player({0, 2});
  p->OnLandEvent = Wire(tally);
  Frames(3);
  EXPECT_FALSE(p->Grounded) << "in the air";
  Frames(60);
  EXPECT_TRUE(p->Grounded);
  EXPECT_NEAR(p->transform().position().y, 0.0f, 0.03f);
  EXPECT_EQ(tally->calls, 2) << "two ground colliders under the feet at landing";
  Frames(20);
  EXPECT_EQ(tally->calls, 2) << "standing is no landing";

  // On the other layer it stands, but is not grounded.
  p->transform().SetPosition({10, 0.0f, 0});
  Frames(20);
  EXPECT_NEAR(p->transform().position().y, 0.0f, 0.03f);
  EXPECT_FALSE(p->Grounded);
}

TEST_F(SideScrollTest, AShortJumpPressGoesLowerThanALongOne) {
  // Each case on its own level: the jump held for that many physics steps, then let go.
  struct Case {
    int heldSteps;
    float peak = 0.0f;
  };
  Case cases[] = {{1}, {3}, {40}};
  for (Case& c : cases) {
    engine::World local;
    local.fixedFrameDelta = 0.02;
    local.CreateScene("Level");
    InputManager::Instance()->Disable(true);
    Object* g = local.CreateObject("Ground");
    g->layer = kGround;
    g->transform().SetPosition({0, -0.5f, 0});
    g->AddComponent<engine::BoxCollider2D>()->size = {20, 1};
    PlayerController2D* p = Player({0, 0});
    local.StepFrames(30);
    ASSERT_TRUE(p->Grounded);
    auto* jump = InputManager::Instance()->GetOperation<CharacterJumpingOperation>();
    jump->InputJump();
    for (int s = 0; s < 120; ++s) {
      if (s == c.heldSteps) jump->InputJumpEnd();
      local.Step();
      c.peak = std::max(c.peak, p->transform().position().y);
    }
    EXPECT_TRUE(p->Grounded) << "back down";
  }
  // One push of 400 on a body of 5: 1.6 m/s, a small hop under gravity 2 x 9.81.
  EXPECT_GT(cases[0].peak, 0.02f);
  EXPECT_LT(cases[0].peak, 0.2f);
  EXPECT_GT(cases[1].peak, cases[0].peak * 4);
  EXPECT_GT(cases[2].peak, cases[1].peak * 1.5f);
  // Held, it pushes on the ground and for about 0.1 s in the air, then stops: a bounded height.
  EXPECT_LT(cases[2].peak, 6.0f);
}

TEST_F(SideScrollTest, TheJumpHeldLongerThanItsTimeIsLetGo) {
  Solid("Ground", {0, -0.5f}, {20, 1});
  PlayerController2D* p = Player({0, 0});
  Frames(30);
  jumpOp()->InputJump();
  EXPECT_TRUE(p->jump);
  int pushing = 0;
  for (int s = 0; s < 30 && p->jump; ++s) {
    Frames(1);
    ++pushing;
  }
  EXPECT_FALSE(p->jump) << "let go by itself";
  EXPECT_GE(pushing, 5) << "the air time is 5 steps of 0.02 s";
  EXPECT_LE(pushing, 15);
  jumpOp()->InputJump();
  EXPECT_FALSE(p->jump) << "no second push in the same air time";
}

TEST_F(SideScrollTest, UnderALowCeilingTheBodyStaysCrouchedAndSlow) {
  Solid("Ground", {0, -0.5f}, {40, 1});
  // The ceiling's underside at 1.5: above the legs, below the head; it starts at x = 3.
  Solid("Ceiling", {8, 2.0f}, {10, 1});
  PlayerController2D* p = Player({0, 0});
  std::vector<bool> crouchChanges;
  p->OnCrouchEvent.Add(engine::Delegate<void(bool)>([&](bool c) { crouchChanges.push_back(c); }));
  auto* head = p->GetComponent<engine::BoxCollider2D>();
  Frames(20);
  moveOp()->InputMovement({1, 0});
  Frames(20);
  EXPECT_FALSE(p->Crouching);
  EXPECT_NEAR(p->Rigidbody2D()->velocity().x, 6.5f * 0.02f * 10, 0.02f) << "full speed in the open";
  // Walks in under the ceiling without asking to crouch.
  while (p->transform().position().x < 4.0f && world.time.frameCount < 2000) Frames(1);
  Frames(40);
  EXPECT_TRUE(p->Crouching);
  EXPECT_FALSE(head->enabled()) << "the head is off while crouching";
  EXPECT_NEAR(p->Rigidbody2D()->velocity().x, 6.5f * 0.02f * 10 * 0.36f, 0.02f) << "slowed by 0.36";
  // Stopped under it, it still cannot stand up.
  moveOp()->InputMovement({0, 0});
  Frames(30);
  EXPECT_TRUE(p->Crouching);
  EXPECT_EQ(crouchChanges, std::vector<bool>{true});
  // Out the far side it stands again.
  moveOp()->InputMovement({1, 0});
  while (p->transform().position().x < 14.0f && world.time.frameCount < 6000) Frames(1);
  Frames(5);
  EXPECT_FALSE(p->Crouching);
  EXPECT_TRUE(head->enabled());
  EXPECT_EQ(crouchChanges, (std::vector<bool>{true, false}));
}

TEST_F(SideScrollTest, AMovingPlatformCarriesThePlayer) {
  Object* platform = Solid("Platform", {0, -0.25f}, {4, 0.5f});
  platform->AddComponent<engine::Rigidbody2D>()->bodyType = engine::RigidbodyType2D::Kinematic;
  auto* tween = platform->AddComponent<PathTween>();
  tween->speed = 1.5f;
  Object* a = world.CreateObject("A");
  a->transform().SetPosition({0, -0.25f, 0});
  Object* b = world.CreateObject("B");
  b->transform().SetPosition({3, 1.75f, 0});
  tween->paths = {engine::Ref<Object>(a), engine::Ref<Object>(b)};
  tween->OnTweenEnd = Wire(tally);
  PlayerController2D* p = Player({0, 0});
  Frames(30);
  ASSERT_TRUE(p->Grounded);
  tween->StartTween();
  while (tally->calls == 0 && world.time.frameCount < 1000) Frames(1);
  ASSERT_EQ(tally->calls, 1) << "the tween ended";
  Frames(60);  // the last snap onto the waypoint tosses it a little
  EXPECT_EQ(platform->transform().position(), glm::vec3(3, 1.75f, 0)) << "on the last waypoint exactly";
  EXPECT_NEAR(p->transform().position().x, 3.0f, 0.3f) << "carried along";
  EXPECT_NEAR(p->transform().position().y, 2.0f, 0.05f) << "and up, standing on it";
  EXPECT_TRUE(p->Grounded);
}

TEST_F(SideScrollTest, WaypointListsOfOneAndNone) {
  struct Case {
    int waypoints;
    glm::vec3 end;
  };
  const Case cases[] = {{0, {5, 5, 0}}, {1, {1, 2, 0}}};
  for (const Case& c : cases) {
    Object* o = world.CreateObject("Mover");
    o->transform().SetPosition({5, 5, 0});
    auto* t = o->AddComponent<PathTween>();
    t->speed = 5;
    if (c.waypoints == 1) {
      Object* w = world.CreateObject("W");
      w->transform().SetPosition({1, 2, 0});
      t->paths.emplace_back(w);
    }
    int callbacks = 0, ends = 0;
    t->OnTweenEnd = Wire(tally);
    const int before = tally->calls;
    t->StartPathTween([&] { ++callbacks; });
    if (c.waypoints == 0) {
      EXPECT_EQ(callbacks, 1) << "an empty list ends at once";
      EXPECT_EQ(tally->calls - before, 1);
    }
    Frames(120);
    ends = tally->calls - before;
    EXPECT_EQ(callbacks, 1);
    EXPECT_EQ(ends, 1);
    EXPECT_EQ(o->transform().position(), c.end);
    // StartTween runs once until a reset.
    const int beforeOnce = tally->calls;
    t->StartTween();
    t->StartTween();
    Frames(120);
    EXPECT_EQ(tally->calls - beforeOnce, 1);
    t->ResetTween();
    t->StartTween();
    Frames(120);
    EXPECT_EQ(tally->calls - beforeOnce, 2);
    world.Destroy(o);
  }
}

TEST_F(SideScrollTest, TheLevelRespawnsAtItsPointAndAnnouncesAfterTheStep) {
  Solid("Ground", {0, -0.5f}, {10, 1});
  PlayerController2D* p = Player({0, 0});
  Object* spawn = world.CreateObject("Spawn");
  spawn->transform().SetPosition({-3, 1, 0});
  Object* levelObject = world.CreateObject("Level");
  auto* level = levelObject->AddComponent<LevelLogic_Quorl>();
  level->playerController2D = engine::Ref<PlayerController2D>(p);
  level->respawnPos = engine::Ref<Object>(spawn);
  level->OnReSpawn = Wire(tally);
  auto* overs = world.CreateObject("Overs")->AddComponent<Tally>();
  level->OnGameOver = Wire(overs);
  auto* relayed = world.CreateObject("Relayed")->AddComponent<Tally>();
  auto* handler = world.CreateObject("Handler")->AddComponent<LevelEventHandler_Quorl>();
  handler->OnReSpawnEvent = Wire(relayed);
  EXPECT_EQ(LevelLogic_Quorl::GetLogicInstance(), level);
  Frames(1);
  EXPECT_NEAR(p->transform().position().x, -3.0f, 1e-4f) << "respawned when the level starts";
  Frames(3);
  EXPECT_EQ(tally->calls, 1);
  EXPECT_EQ(relayed->calls, 1) << "the handler relays it";

  // Falling off the edge, then a trap respawns it: still, at the point; the news comes later.
  p->transform().SetPosition({20, 0, 0});
  Frames(30);
  ASSERT_LT(p->Rigidbody2D()->velocity().y, -3.0f);
  level->ReSpawn();
  EXPECT_EQ(p->Rigidbody2D()->velocity(), glm::vec2(0.0f));
  EXPECT_EQ(p->transform().position(), glm::vec3(-3, 1, 0));
  EXPECT_EQ(tally->calls, 1) << "not at once";
  Frames(3);
  EXPECT_EQ(tally->calls, 2);
  level->GameOver();
  EXPECT_EQ(overs->calls, 0);
  Frames(3);
  EXPECT_EQ(overs->calls, 1);
}

}  // namespace
