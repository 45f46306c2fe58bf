// The player's body: the character hub and its parts on the shipped player template, in the shipped
// room and on small fixtures; the free look on the player's camera. Outcomes, not exact positions.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "common/test_paths.h"
#include "engine/data/asset.h"
#include "engine/data/content.h"
#include "engine/data/scene_file.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/platform/platform.h"
#include "engine/register.h"
#include "engine/scene/world.h"
#include "extras/world/room_types.h"
#include "world/character/CharacterBehaviourController.h"
#include "world/character/CharacterColliderHitController.h"
#include "world/character/CharacterGravity.h"
#include "world/character/CharacterJumping.h"
#include "world/character/CharacterMovement.h"
#include "world/character/GroundCheck.h"
#include "world/character/ICharacterColliderHit.h"
#include "world/character/Register.h"
#include "world/input/InputManager.h"
#include "world/input/Register.h"
#include "world/look/CameraFreeLook.h"
#include "world/look/Register.h"

namespace {

using engine::Object;

// Counts the character body's touches of its object.
class TouchCounter : public engine::Behaviour, public ICharacterColliderHit {
  ENGINE_TYPE(TouchCounter, engine::Behaviour)
 public:
  int touches = 0;
  void OnCharacterColliderHit() override { ++touches; }
};

class CharacterTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::RegisterEngineTypes();
    RegisterInputTypes();
    RegisterCharacterTypes();
    RegisterLookTypes();
    // What the room and the player name besides the body and the look.
    RegisterRoomTypes();
    engine::Assets::Get().SetSource(std::make_shared<engine::FolderSource>(test_paths::Content()));
    engine::Screen::Get().SetSize(1280, 720);
  }

  engine::Input& in() { return engine::Input::Get(); }

  void LoadRoom() {
    engine::LoadSceneFile(world, "SampleRoom");
    hub = world.FindFirst<CharacterBehaviourController>();
    ASSERT_NE(hub, nullptr) << "the room holds the player";
  }

  // A flat floor and the shipped player on it, for the measurements.
  void LoadFloorAndPlayer(glm::vec3 at = glm::vec3(0.0f)) {
    world.CreateScene("Floor");
    Object* floor = world.CreateObject("Floor");
    floor->transform().localPosition = {0, -0.5f, 0};
    floor->AddComponent<engine::BoxCollider>()->size = {40, 1, 40};
    auto* t = static_cast<engine::Template*>(
        engine::Assets::Get().LoadOrThrow("world/Player", &engine::Template::StaticType()));
    Object* player = engine::Instantiate(*t);
    player->transform().localPosition = at;
    hub = player->GetComponent<CharacterBehaviourController>();
    ASSERT_NE(hub, nullptr);
  }

  // Puts the player there before its body is made (the first frame makes it).
  void PlaceAt(glm::vec3 p) { hub->transform().SetPosition(p); }
  glm::vec3 Where() const { return hub->transform().position(); }

  // Keeps `key` down for `frames` frames, calling `each` after every one.
  template <class F>
  void Hold(const std::string& key, int frames, F each) {
    in().PressKey(key);
    for (int i = 0; i < frames; ++i) {
      world.Step();
      each();
    }
    in().ReleaseKey(key);
  }
  void Hold(const std::string& key, int frames) {
    Hold(key, frames, [] {});
  }

  engine::World world;
  CharacterBehaviourController* hub = nullptr;
};

TEST_F(CharacterTest, TheRoomHoldsThePlayerWithItsPartsWiredFromTheTemplate) {
  LoadRoom();
  world.StepFrames(2);
  Object& o = hub->object();
  EXPECT_EQ(o.name, "Player");
  EXPECT_NE(hub->Controller(), nullptr) << "character-body mode built its capsule";
  EXPECT_EQ(hub->Rigidbody(), nullptr);
  EXPECT_FLOAT_EQ(hub->Controller()->height, hub->height);
  EXPECT_FLOAT_EQ(hub->Controller()->radius, hub->radius);
  EXPECT_NE(hub->GroundCheck(), nullptr);
  EXPECT_EQ(o.GetComponent<CharacterMovement>()->behaviourController.get(), hub);
  EXPECT_EQ(o.GetComponent<CharacterJumping>()->jumpingType, CharacterJumpingType::Curve);
  EXPECT_EQ(hub->GroundCheck()->GroundCheckConfigs().size(), 2u);
  auto* look = world.FindFirst<CameraFreeLook>();
  ASSERT_NE(look, nullptr);
  EXPECT_EQ(look->playerBody.get(), &o);
  EXPECT_TRUE(look->object().CompareTag("MainCamera"));
  EXPECT_TRUE(hub->IsGrounded());
  EXPECT_NEAR(Where().y, 0.0f, 0.05f) << "stands on the floor";
}

TEST_F(CharacterTest, WalksOnFlatGroundAndStopsAtAWallItReportsTouching) {
  LoadRoom();
  auto* counter = world.FindObject("WestWall")->AddComponent<TouchCounter>();
  world.StepFrames(2);
  glm::vec3 start = Where();
  Hold("a", 30);
  EXPECT_LT(Where().x, start.x - 0.5f) << "walked left";
  EXPECT_EQ(counter->touches, 0) << "not yet at the wall";
  Hold("a", 200);
  glm::vec3 stop = Where();
  // The wall's inner face is at x = -4; the capsule's radius keeps the body off it.
  EXPECT_GT(stop.x, -4.0f + hub->radius - 0.05f);
  EXPECT_LT(stop.x, -4.0f + hub->radius + 0.1f);
  EXPECT_NEAR(stop.z, start.z, 0.05f) << "no drift along the wall";
  EXPECT_NEAR(stop.y, 0.0f, 0.05f);
  EXPECT_TRUE(hub->IsGrounded());
  EXPECT_GT(counter->touches, 0) << "the hit controller passed the touch on";
  // It stays stopped: pushing on does not go through.
  Hold("a", 30);
  EXPECT_NEAR(Where().x, stop.x, 0.01f);
  // The body's report names the wall among what the last move touched.
  const auto& hits = hub->Controller()->lastHits();
  EXPECT_TRUE(std::any_of(hits.begin(), hits.end(), [](const auto& h) {
    return h.collider && h.collider->object().name == "WestWall";
  }));
  // Released, it stands still.
  world.StepFrames(30);
  glm::vec3 rest = Where();
  world.StepFrames(30);
  EXPECT_LT(glm::length(Where() - rest), 0.01f);
}

TEST_F(CharacterTest, ClimbsTheStepButNotTheRampAboveTheSlopeLimit) {
  LoadRoom();
  PlaceAt({2.25f, 0.0f, -3.4f});
  world.StepFrames(2);
  float highest = 0, furthest = -10;
  bool onStep = false;
  Hold("w", 240, [&] {
    glm::vec3 p = Where();
    highest = std::max(highest, p.y);
    furthest = std::max(furthest, p.z);
    // Over the step (z -2 to -1) the body stands on its top.
    if (p.z > -1.8f && p.z < -1.2f && std::abs(p.y - 0.2f) < 0.05f) onStep = true;
  });
  EXPECT_TRUE(onStep) << "walked over the 0.2 m step";
  EXPECT_GT(furthest, -0.5f) << "went on past the step";
  // The steep ramp rises from z = 1 at 60 degrees: the body stops at its foot.
  glm::vec3 end = Where();
  EXPECT_LT(end.z, 1.0f);
  EXPECT_GT(end.z, 0.2f);
  EXPECT_LT(end.y, 0.35f) << "did not climb the steep ramp";
  EXPECT_LT(highest, 0.5f);
}

TEST_F(CharacterTest, ClimbsTheGentleRampToTheLedgeFallsOffItAndLands) {
  LoadRoom();
  PlaceAt({-2.45f, 0.0f, -2.2f});
  world.StepFrames(2);
  Hold("w", 110);
  glm::vec3 up = Where();
  ASSERT_GT(up.z, 2.0f) << "walked up the ramp onto the ledge";
  EXPECT_NEAR(up.y, 0.8f, 0.06f) << "stands on the ledge's top";
  EXPECT_TRUE(hub->IsGrounded());
  // Off the ledge's side (its edge at x = -1.5) onto the floor below.
  bool wasAirborne = false;
  float lowestAirborne = 1;
  Hold("d", 60, [&] {
    if (!hub->IsGrounded()) {
      wasAirborne = true;
      lowestAirborne = std::min(lowestAirborne, Where().y);
    }
  });
  world.StepFrames(40);
  EXPECT_TRUE(wasAirborne) << "fell off the ledge";
  EXPECT_LT(lowestAirborne, 0.8f);
  EXPECT_GT(Where().x, -1.5f);
  EXPECT_NEAR(Where().y, 0.0f, 0.05f) << "landed on the floor";
  EXPECT_TRUE(hub->IsGrounded());
}

TEST_F(CharacterTest, AJumpLeavesTheGroundAndComesBack) {
  LoadRoom();
  world.StepFrames(5);
  ASSERT_TRUE(hub->IsGrounded());
  auto* jumping = hub->object().GetComponent<CharacterJumping>();
  in().PressKey("space");
  world.Step();
  in().ReleaseKey("space");
  float highest = 0;
  int airborneFrames = 0, risingSteps = 0;
  for (int i = 0; i < 120; ++i) {
    world.Step();
    highest = std::max(highest, Where().y);
    if (!hub->IsGrounded()) ++airborneFrames;
    if (jumping->isJumping) ++risingSteps;
  }
  EXPECT_GT(highest, 0.3f) << "rose off the floor";
  EXPECT_GT(airborneFrames, 10);
  EXPECT_GT(risingSteps, 0);
  EXPECT_FALSE(jumping->isJumping) << "the curve's rise ended";
  EXPECT_NEAR(Where().y, 0.0f, 0.05f) << "came back down";
  EXPECT_TRUE(hub->IsGrounded());
}

TEST_F(CharacterTest, ACurveJumpRisesForHalfASecondAndRequestsInTheAirAreIgnored) {
  LoadFloorAndPlayer();
  world.StepFrames(5);
  auto* jumping = hub->object().GetComponent<CharacterJumping>();
  ASSERT_TRUE(hub->IsGrounded());
  ASSERT_LT(hub->Velocity.y, 0.0f) << "the grounded push";
  jumping->Jump();
  ASSERT_TRUE(jumping->isJumping);
  // Count the physics steps of the rise: 0.5 s of 0.02 s steps.
  int steps = 0;
  double before = world.time.fixedTime;
  while (jumping->isJumping && steps < 1000) {
    world.Step();
    ++steps;
    // Asked again while rising: ignored, the rise goes on from where it is.
    if (steps == 10) {
      float t = jumping->jumpingTime;
      jumping->Jump();
      EXPECT_FLOAT_EQ(jumping->jumpingTime, t);
    }
  }
  EXPECT_NEAR(world.time.fixedTime - before, 0.5, 0.021);
  EXPECT_FALSE(hub->IsGrounded());
  // Airborne: a new request does nothing.
  jumping->Jump();
  EXPECT_FALSE(jumping->isJumping);
  world.StepFrames(90);
  EXPECT_TRUE(hub->IsGrounded()) << "gravity brought it back";
}

TEST_F(CharacterTest, InputManagerDisableHoldsTheBodyStillAndResumes) {
  LoadRoom();
  world.StepFrames(2);
  InputManager* input = InputManager::Instance();
  in().PressKey("w");
  world.StepFrames(20);
  glm::vec3 walking = Where();
  ASSERT_GT(walking.z, -3.0f);
  input->Disable(true);
  world.StepFrames(2);  // the switch takes effect after the end of the frame and a physics step
  ASSERT_TRUE(input->Disable());
  auto* movement = hub->object().GetComponent<CharacterMovement>();
  EXPECT_GT(movement->InputAxis.y, 0.0f) << "the last input stays in place";
  glm::vec3 frozen = Where();
  world.StepFrames(60);
  EXPECT_LT(glm::length(Where() - frozen), 1e-4f) << "the key is still down, yet the body stands still";
  EXPECT_GT(glm::length(movement->movementDir), 0.0f) << "the displacement is still worked out";
  input->Disable(false);
  world.StepFrames(30);
  EXPECT_GT(Where().z, frozen.z + 0.5f) << "walks on once unfrozen";
  in().ReleaseKey("w");
}

TEST_F(CharacterTest, TheInputDirectionIsNotNormalised) {
  // On a phone the desktop controller reads nothing, so the axis set here stays.
  engine::Platform::Get().id = engine::platform_id::kAndroid;
  LoadFloorAndPlayer();
  world.StepFrames(3);
  auto* movement = hub->object().GetComponent<CharacterMovement>();
  struct Case {
    glm::vec2 axis;
    float length;  // per step at 3 units/s and 0.02 s
  } cases[] = {{{1, 0}, 0.06f}, {{1, 1}, 0.06f * std::sqrt(2.0f)}, {{0.5f, 0}, 0.03f}, {{0, -1}, 0.06f}};
  for (const Case& c : cases) {
    movement->SetMovementAxis(c.axis);
    world.StepFrames(3);
    EXPECT_NEAR(glm::length(movement->movementDir), c.length, 1e-4f) << c.axis.x << "," << c.axis.y;
    // And the body goes that far each step on flat ground.
    glm::vec3 before = Where();
    double t = world.time.fixedTime;
    world.Step();
    double steps = std::round((world.time.fixedTime - t) / world.time.fixedDeltaTime);
    glm::vec3 moved = Where() - before;
    moved.y = 0;
    if (steps > 0) {
      EXPECT_NEAR(glm::length(moved) / float(steps), c.length, 2e-3f) << c.axis.x << "," << c.axis.y;
    }
  }
}

TEST_F(CharacterTest, GravityPushesIntoTheGroundOrFallsWithTheScale) {
  world.CreateScene("Empty");
  Object* o = world.CreateObject("Body");
  auto* hub = o->AddComponent<CharacterBehaviourController>();
  auto* gravity = o->AddComponent<CharacterGravity>();
  gravity->behaviourController = engine::Ref<CharacterBehaviourController>(hub);
  hub->DeltaTime = 0.02f;
  // No ground check: grounded, so a small push into the ground.
  gravity->FixedUpdate();
  EXPECT_NEAR(hub->Velocity.y, -0.03924f, 1e-6f);
  gravity->FixedUpdate();
  EXPECT_NEAR(hub->Velocity.y, -0.03924f, 1e-6f) << "the push does not build up";
  // A ground check that finds nothing: airborne, the displacement grows every step.
  auto* check = o->AddComponent<GroundCheck>();
  hub->groundCheck = engine::Ref<GroundCheck>(check);
  hub->Velocity = glm::vec3(0.1f, 0, 0);
  for (int i = 0; i < 3; ++i) gravity->FixedUpdate();
  EXPECT_NEAR(hub->Velocity.y, -3 * 0.03924f, 1e-5f);
  EXPECT_FLOAT_EQ(hub->Velocity.x, 0.1f);
  // Without a hub nothing happens.
  gravity->behaviourController = {};
  gravity->FixedUpdate();
  EXPECT_NEAR(hub->Velocity.y, -3 * 0.03924f, 1e-5f);
}

TEST_F(CharacterTest, GroundConfigsStopAtTheFirstThatFindsGround) {
  world.CreateScene("Checks");
  Object* floor = world.CreateObject("Floor");
  floor->transform().localPosition = {0, -0.5f, 0};
  floor->AddComponent<engine::BoxCollider>()->size = {10, 1, 10};
  Object* high = world.CreateObject("High");  // 1 m above the floor
  high->transform().localPosition = {0, 1, 0};
  Object* low = world.CreateObject("Low");  // just above it
  low->transform().localPosition = {0, 0.1f, 0};
  Object* o = world.CreateObject("Checker");
  auto* check = o->AddComponent<GroundCheck>();
  auto config = [](Object* at, GroundCheckType type, float length, uint32_t layers = 1) {
    GroundCheckConfig c;
    c.groundChecker = engine::Ref<Object>(at);
    c.checkType = type;
    c.length = length;
    c.groundLayer = layers;
    return c;
  };
  struct Case {
    const char* name;
    std::vector<GroundCheckConfig> configs;
    bool before, after;
  } cases[] = {
      {"ray misses, sphere finds",
       {config(high, GroundCheckType::Ray, 0.5f), config(low, GroundCheckType::Sphere, 0.2f)},
       false,
       true},
      {"ray finds", {config(high, GroundCheckType::Ray, 1.5f)}, false, true},
      {"box finds", {config(low, GroundCheckType::Box, 0.2f)}, false, true},
      {"all miss",
       {config(high, GroundCheckType::Ray, 0.5f), config(high, GroundCheckType::Sphere, 0.5f)},
       true,
       false},
      {"another layer", {config(low, GroundCheckType::Sphere, 0.2f, 1u << 5)}, true, false},
      {"found, then a miss after it is not tried",
       {config(low, GroundCheckType::Sphere, 0.2f), config(high, GroundCheckType::Ray, 0.1f)},
       false,
       true},
      {"no configs keep the value", {}, true, true},
      {"an unknown kind keeps the value", {config(low, GroundCheckType(7), 0.2f)}, true, true},
      {"an unknown kind keeps false", {config(low, GroundCheckType(7), 0.2f)}, false, false},
  };
  for (Case& c : cases) {
    check->groundCheckConfigs = c.configs;
    check->IsGrounded(c.before);
    check->Check();
    EXPECT_EQ(check->IsGrounded(), c.after) << c.name;
  }
  // A fresh check with no configurations never becomes grounded.
  auto* fresh = world.CreateObject("Fresh")->AddComponent<GroundCheck>();
  world.StepFrames(5);
  EXPECT_FALSE(fresh->IsGrounded());
}

// The rigid-body mode: the hub makes a rigid body with a capsule, sets its velocity to the per-step
// displacement, gravity copies the body's own fall, and a Physic jump pushes it up.
TEST_F(CharacterTest, TheRigidBodyModeDrivesABodyTheSimulationMoves) {
  engine::Platform::Get().id = engine::platform_id::kAndroid;  // the axis set here stays
  world.CreateScene("Floor");
  Object* floor = world.CreateObject("Floor");
  floor->transform().localPosition = {0, -0.5f, 0};
  floor->AddComponent<engine::BoxCollider>()->size = {40, 1, 40};
  Object* o = world.CreateObject("Body");
  o->transform().localPosition = {0, 1.0f, 0};
  o->AddComponent<engine::CharacterBody>();  // left over from the other mode: removed
  auto* hub = o->AddComponent<CharacterBehaviourController>();
  hub->behaviourMode = BehaviourMode::Rigidbody;
  hub->height = 1.8f;
  auto ref = engine::Ref<CharacterBehaviourController>(hub);
  auto* gravity = o->AddComponent<CharacterGravity>();
  gravity->behaviourController = ref;
  auto* movement = o->AddComponent<CharacterMovement>();
  movement->behaviourController = ref;
  auto* jumping = o->AddComponent<CharacterJumping>();
  jumping->behaviourController = ref;
  jumping->jumpingType = CharacterJumpingType::Physic;
  jumping->jumpHeight = 2000;
  world.Step();
  ASSERT_NE(hub->Rigidbody(), nullptr);
  ASSERT_NE(hub->CharacterCollider(), nullptr);
  EXPECT_EQ(hub->Controller(), nullptr);
  EXPECT_EQ(o->GetComponent<engine::CharacterBody>(), nullptr);
  EXPECT_FLOAT_EQ(hub->CharacterCollider()->height, 1.8f);
  hub->Rigidbody()->constraints = engine::kFreezeRotation;  // stays upright

  world.StepFrames(60);  // settles on the floor
  EXPECT_NEAR(hub->Velocity.y, hub->Rigidbody()->velocity().y, 1e-3f) << "gravity copies the body's own fall";
  EXPECT_NEAR(o->transform().position().y, 0.9f, 0.05f) << "rests on the floor";
  movement->SetMovementAxis({0, 1});
  world.StepFrames(30);
  // The displacement per step (0.06) is used as the velocity: at most 0.06 units a second (less the
  // floor's friction), where the other mode would walk 3.
  EXPECT_NEAR(hub->Velocity.z, 0.06f, 1e-4f);
  EXPECT_GT(o->transform().position().z, 0.002f);
  EXPECT_LT(o->transform().position().z, 0.06f * 0.6f + 0.005f);

  hub->Velocity.y = -0.01f;  // as on the ground between steps
  jumping->Jump();
  world.StepFrames(5);
  EXPECT_GT(o->transform().position().y, 0.95f) << "the force pushed it up";

  // Back to the character-body mode: the rigid body and its capsule go, a character body comes.
  hub->behaviourMode = BehaviourMode::CharacterController;
  hub->UpdateBehaviourMode();
  world.Step();
  EXPECT_EQ(o->GetComponent<engine::Rigidbody>(), nullptr);
  EXPECT_EQ(o->GetComponent<engine::CapsuleCollider>(), nullptr);
  ASSERT_NE(hub->Controller(), nullptr);
  EXPECT_FLOAT_EQ(hub->Controller()->height, 1.8f);
  // A Physic jump without a rigid body does nothing.
  float y = hub->Velocity.y = -0.01f;
  jumping->Jump();
  EXPECT_FLOAT_EQ(hub->Velocity.y, y);
}

// The touch relay finds the body even when the hub that makes it starts after it.
TEST_F(CharacterTest, TheHitControllerListensToABodyMadeAfterItStarted) {
  world.CreateScene("Walls");
  Object* floor = world.CreateObject("Floor");
  floor->transform().localPosition = {0, -0.5f, 0};
  floor->AddComponent<engine::BoxCollider>()->size = {40, 1, 40};
  auto* counter = floor->AddComponent<TouchCounter>();
  Object* o = world.CreateObject("Body");
  o->transform().localPosition = {0, 1.0f, 0};
  o->AddComponent<CharacterColliderHitController>();  // before the hub
  auto* hub = o->AddComponent<CharacterBehaviourController>();
  hub->Velocity = {0, -0.05f, 0};
  world.StepFrames(10);
  ASSERT_NE(hub->Controller(), nullptr);
  EXPECT_GT(counter->touches, 0);
}

class LookTest : public CharacterTest {
 protected:
  void SetUpLook() {
    engine::Platform::Get().id = engine::platform_id::kAndroid;  // the look input is set by hand
    LoadFloorAndPlayer();
    world.StepFrames(2);
    look = world.FindFirst<CameraFreeLook>();
    ASSERT_NE(look, nullptr);
    body = &hub->object().transform();
  }
  float BodyYaw() const {
    glm::vec3 f = body->forward();
    return glm::degrees(std::atan2(f.x, f.z));
  }
  CameraFreeLook* look = nullptr;
  engine::Transform* body = nullptr;
};

TEST_F(LookTest, PitchStopsAtNinetyDegreesWithoutSpinning) {
  SetUpLook();
  auto* op = InputManager::Instance()->GetOperation<CameraFreeLookOperation>();
  for (float dir : {1.0f, -1.0f}) {
    op->InputFreeLookAxis(0, dir * 3.0f);  // 30 degrees a frame
    for (int i = 0; i < 10; ++i) {
      world.Step();
      EXPECT_LE(std::abs(look->_rotationY), 90.0f);
      EXPECT_NEAR(BodyYaw(), 0.0f, 1e-3f) << "the body does not turn at the pitch limit";
      glm::vec3 e = look->transform().localEulerAngles();
      EXPECT_TRUE(e.y == 0.0f && e.z == 0.0f) << "the camera is only pitched: " << e.y << ", " << e.z;
    }
    EXPECT_FLOAT_EQ(look->_rotationY, dir * 90.0f);
    // Looking up pitches the camera's forward up.
    EXPECT_NEAR(look->transform().forward().y, dir, 1e-4f);
  }
  // Yaw has no limit: a full turn and more.
  op->InputFreeLookAxis(4.5f, 0);  // 45 degrees a frame
  world.StepFrames(10);
  EXPECT_NEAR(BodyYaw(), 90.0f, 1e-2f) << "450 degrees round";
}

TEST_F(LookTest, AddXTurnsOnceAndAddYPitchesAtOnce) {
  SetUpLook();
  auto* op = InputManager::Instance()->GetOperation<CameraFreeLookOperation>();
  op->InputFreeLookAxis(0, 0);
  look->AddY(5);
  EXPECT_FLOAT_EQ(look->_rotationY, 5.0f) << "at once";
  look->AddX(5);
  world.Step();
  EXPECT_NEAR(BodyYaw(), 5.0f, 1e-3f);
  world.StepFrames(3);
  EXPECT_NEAR(BodyYaw(), 5.0f, 1e-3f) << "not again";
  look->AddY(200);
  world.Step();
  EXPECT_FLOAT_EQ(look->_rotationY, 90.0f) << "clamped at the next update";
  EXPECT_FLOAT_EQ(CameraFreeLook::Clamp(5, 3, -3), 3.0f);
  EXPECT_FLOAT_EQ(CameraFreeLook::Clamp(-5, 3, -3), -3.0f);
}

TEST_F(LookTest, DisableHoldsTheLook) {
  SetUpLook();
  auto* op = InputManager::Instance()->GetOperation<CameraFreeLookOperation>();
  InputManager::Instance()->Disable(true);
  world.StepFrames(2);
  op->InputFreeLookAxis(1, 1);
  world.StepFrames(5);
  EXPECT_FLOAT_EQ(look->_rotationY, 0.0f);
  EXPECT_NEAR(BodyYaw(), 0.0f, 1e-3f);
  InputManager::Instance()->Disable(false);
  world.StepFrames(3);
  EXPECT_GT(look->_rotationY, 0.0f);
}

}  // namespace
