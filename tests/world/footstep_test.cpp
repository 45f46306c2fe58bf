// Footsteps: the pace and volume follow the body's displacement, the sound set follows the ground
// under the body, and a body that stands, is frozen or is in the air makes none.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "common/test_paths.h"
#include "engine/audio/null_device.h"
#include "engine/audio/system.h"
#include "engine/core/report.h"
#include "engine/data/content.h"
#include "engine/physics/physics.h"
#include "engine/physics/register.h"
#include "engine/platform/platform.h"
#include "engine/register.h"
#include "engine/scene/world.h"
#include "framework/audio/AudioComponent.h"
#include "framework/audio/Register.h"
#include "framework/audio/SoundConfig.h"
#include "world/character/CharacterBehaviourController.h"
#include "world/character/CharacterGravity.h"
#include "world/character/CharacterMovement.h"
#include "world/character/GroundCheck.h"
#include "world/character/Register.h"
#include "world/input/InputManager.h"
#include "world/input/Register.h"
#include "world/sound/CharacterMovementSounder.h"
#include "world/sound/FootStepSounder.h"
#include "world/sound/Register.h"

namespace {

struct Step {
  int frame;
  std::string set;
  float z;  // where the body was
};

class FootstepTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::RegisterEngineTypes();
    engine::RegisterPhysicsTypes();
    RegisterAudioTypes();
    RegisterInputTypes();
    RegisterCharacterTypes();
    RegisterWorldSoundTypes();
    platform_ = engine::Platform::Get().id;
    engine::Platform::Get().id =
        engine::platform_id::kAndroid;  // no desktop polling: the test moves the body
    world.fixedFrameDelta = 0.02;       // one physics step a frame
    world.CreateScene("Level");
    engine::Assets::Get().SetSource(std::make_shared<engine::FolderSource>(test_paths::Content()));
    device = dynamic_cast<engine::NullAudioDevice*>(&engine::AudioSystem::Install(nullptr).device());
    world.CreateObject("Audio")->AddComponent<AudioComponent>();
    engine::SetReportSink([this](std::string_view kind, std::string_view detail) {
      if (kind == "sound")
        steps.push_back({engine::time().frameCount, std::string(detail), body->transform().position().z});
    });
  }
  void TearDown() override {
    engine::SetReportSink(nullptr);
    engine::Platform::Get().id = platform_;
  }

  SoundConfig* Set(const std::string& kind) {
    return engine::Assets::Get().Load<SoundConfig>("world/footsteps/" + kind);
  }

  // A floor slab whose top is at y = 0, from z0 to z1, with the footsteps of `kind` (none: no sounder).
  engine::Object* Floor(const std::string& name, float z0, float z1, const std::string& kind, float top = 0) {
    engine::Object* o = world.CreateObject(name);
    o->transform().localPosition = {0, top - 0.5f, (z0 + z1) / 2};
    o->AddComponent<engine::BoxCollider>()->size = {6, 1, z1 - z0};
    if (!kind.empty()) o->AddComponent<FootStepSounder>()->soundConfig = engine::Ref<SoundConfig>(Set(kind));
    return o;
  }

  // The player as content builds it, at the defaults of its parts: a ray down from the feet.
  void Player(float z, float rayLength = 0.2f) {
    body = world.CreateObject("Player");
    body->layer = 8;
    body->transform().localPosition = {0, 0.02f, z};
    feet = world.CreateObject("GroundChecker", body);
    feet->transform().localPosition = {0, 0.1f, 0};
    auto* capsule = body->AddComponent<engine::CharacterBody>();
    capsule->center = {0, 0.75f, 0};
    capsule->radius = 0.3f;
    capsule->height = 1.5f;
    check = body->AddComponent<GroundCheck>();
    GroundCheckConfig ray;
    ray.groundChecker = engine::Ref<engine::Object>(feet);
    ray.checkType = GroundCheckType::Ray;
    ray.length = rayLength;
    ray.groundLayer = 1;
    check->groundCheckConfigs.push_back(ray);
    hub = body->AddComponent<CharacterBehaviourController>();
    hub->groundCheck = engine::Ref<GroundCheck>(check);
    body->AddComponent<CharacterGravity>()->behaviourController =
        engine::Ref<CharacterBehaviourController>(hub);
    move = body->AddComponent<CharacterMovement>();
    move->behaviourController = engine::Ref<CharacterBehaviourController>(hub);
    sounder = body->AddComponent<CharacterMovementSounder>();
    sounder->behaviourController = engine::Ref<CharacterBehaviourController>(hub);
    sounder->defaultWalkSound = engine::Ref<SoundConfig>(Set("plain"));
    world.StepFrames(10);  // settles on the floor
    steps.clear();
    device->ClearPlayed();
  }

  void Walk(glm::vec2 axis) {
    InputManager::Instance()->GetOperation<CharacterMovementOperation>()->InputMovement(axis);
  }

  engine::World world;
  engine::NullAudioDevice* device = nullptr;
  engine::Object* body = nullptr;
  engine::Object* feet = nullptr;
  GroundCheck* check = nullptr;
  CharacterBehaviourController* hub = nullptr;
  CharacterMovement* move = nullptr;
  CharacterMovementSounder* sounder = nullptr;
  std::vector<Step> steps;
  int platform_ = 0;
};

TEST_F(FootstepTest, WalkingStraightAtTheDefaultSpeedStepsAboutEveryOnePointTwoSeconds) {
  Floor("Boards", -50, 50, "wood");
  Player(-45);
  ASSERT_TRUE(hub->IsGrounded());
  Walk({0, 1});
  world.StepFrames(60 * 8);
  // a = 0.06 / |(0.06, -0.03924)| = 0.837; 0.5 / (a x 0.5 x 0.02) = 59.7 steps.
  ASSERT_GE(steps.size(), 6u);

  for (size_t i = 1; i < steps.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(steps[i].set, "footstep wood");
    EXPECT_NEAR(steps[i].frame - steps[i - 1].frame, 60, 1);
  }
  ASSERT_EQ(device->played().size(), steps.size());
  for (const engine::PlayedSound& p : device->played()) {
    EXPECT_EQ(p.clip.rfind("Wood", 0), 0u) << p.clip;
    EXPECT_NEAR(p.gain, 0.4185f, 2e-3f);  // a x 0.5
    EXPECT_EQ(p.pan, 0);
  }
}

TEST_F(FootstepTest, TheSoundSetFollowsTheGroundUnderTheBody) {
  Floor("Boards", -10, 0, "wood");
  Floor("Flags", 0, 10, "stone");
  Floor("Bare", 10, 20, "");  // ground of no known kind: the default steps
  Player(-8);
  sounder->intervalTime = 0.05f;  // a step every few frames, to see where each one falls
  Walk({0, 1});
  world.StepFrames(60 * 8);  // 24 units: over all three
  ASSERT_FALSE(steps.empty());
  std::vector<std::string> kinds;
  for (const Step& s : steps) {
    // Within a few centimetres of a seam the ray may see either slab.
    const bool nearSeam = std::abs(s.z) < 0.05f || std::abs(s.z - 10) < 0.05f;
    const char* expected = s.z < 0 ? "footstep wood" : s.z < 10 ? "footstep stone" : "footstep plain";
    if (!nearSeam) {
      EXPECT_EQ(s.set, expected) << "at z " << s.z;
    }
    if (kinds.empty() || kinds.back() != s.set) kinds.push_back(s.set);
  }

  EXPECT_EQ(kinds, (std::vector<std::string>{"footstep wood", "footstep stone", "footstep plain"}));
}

TEST_F(FootstepTest, StandingFrozenOrAirborneMakesNone) {
  Floor("Boards", -10, 10, "wood");
  Player(0);
  // Standing: only the push into the floor, which is no walking.
  world.StepFrames(60 * 5);
  EXPECT_TRUE(steps.empty());
  EXPECT_EQ(sounder->currentTime, 0);

  // Frozen: the input is there, but nothing moves or sounds.
  InputManager::Instance()->Disable(true);
  world.StepFrames(2);
  Walk({0, 1});
  const glm::vec3 at = body->transform().position();
  world.StepFrames(60 * 5);
  EXPECT_TRUE(steps.empty());
  EXPECT_EQ(body->transform().position(), at);

  // Thawed, it walks and sounds again.
  InputManager::Instance()->Disable(false);
  world.StepFrames(2 * 60);
  EXPECT_FALSE(steps.empty());
  EXPECT_TRUE(device->played().size() == steps.size());
}

TEST_F(FootstepTest, WalkingOffAnEdgeIsSilentInTheAir) {
  Floor("Ledge", -10, 0, "wood", 5);  // five units up; nothing below
  Player(-1);
  body->transform().localPosition = {0, 5.02f, -1};
  world.StepFrames(10);
  steps.clear();
  sounder->intervalTime = 0.05f;
  Walk({0, 1});
  world.StepFrames(60);
  ASSERT_LT(body->transform().position().y, 4);  // off and falling
  ASSERT_FALSE(steps.empty()) << "steps on the ledge before it";
  for (const Step& s : steps) EXPECT_LT(s.z, 0.3f) << "a step sounded in the air";
}

TEST_F(FootstepTest, TheGroundSetIsFoundConfigurationByConfigurationAndLastHitFirst) {
  Floor("Boards", -10, 10, "wood");
  Player(0, 0.2f);
  EXPECT_EQ(sounder->TryGetFootStepSounder(), Set("wood"));

  // A rug lying on the boards: the ray hits the rug first and the boards behind it; the list is
  // read from its end, so the boards' set is found first.
  engine::Object* rug = world.CreateObject("Rug");
  rug->transform().localPosition = {0, 0.02f, 0};
  auto* rugBox = rug->AddComponent<engine::BoxCollider>();
  rugBox->size = {2, 0.04f, 2};
  rugBox->isTrigger = true;
  rug->AddComponent<FootStepSounder>()->soundConfig = engine::Ref<SoundConfig>(Set("carpet"));
  EXPECT_EQ(sounder->TryGetFootStepSounder(), Set("wood"));

  // A first test that finds no sounder (too short to reach anything) gives way to the next one.
  world.DestroyImmediate(rug);
  check->groundCheckConfigs.front().length = 0.001f;
  EXPECT_EQ(sounder->TryGetFootStepSounder(), nullptr);
  GroundCheckConfig sphere;
  sphere.groundChecker = engine::Ref<engine::Object>(feet);
  sphere.checkType = GroundCheckType::Sphere;
  sphere.length = 0.15f;
  sphere.groundLayer = 1;
  check->groundCheckConfigs.push_back(sphere);
  EXPECT_EQ(sounder->TryGetFootStepSounder(), Set("wood"));

  // Without a ground check there is none to ask.
  hub->groundCheck = {};
  EXPECT_EQ(sounder->TryGetFootStepSounder(), nullptr);
}

TEST_F(FootstepTest, WithoutAnySetOrAudioTheTimerStillRunsOut) {
  Floor("Bare", -10, 10, "");
  Player(-5);
  sounder->defaultWalkSound = {};
  Walk({0, 1});
  world.StepFrames(3 * 60);
  EXPECT_TRUE(steps.empty());
  EXPECT_TRUE(device->played().empty());
  EXPECT_LT(sounder->currentTime, sounder->intervalTime);
}

}  // namespace
