// The gallery's enemies: the behaviour states on what the sight sensor reports, the sensor's own
// tests, a hit's flinch, death as a ragdoll, and the spawner replacing the enemy when the player
// stands again.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "common/test_paths.h"
#include "engine/core/report.h"
#include "engine/data/content.h"
#include "engine/data/scene_file.h"
#include "engine/navigation/agent.h"
#include "engine/navigation/obstacle.h"
#include "engine/navigation/surface.h"
#include "engine/physics/physics.h"
#include "engine/platform/platform.h"
#include "engine/register.h"
#include "engine/scene/world.h"
#include "extras/Register.h"
#include "extras/gallery/Health.h"
#include "extras/gallery/PlayerDeathAndRespawn.h"
#include "extras/gallery/ai/AIAgent.h"
#include "extras/gallery/ai/AISensor.h"
#include "extras/gallery/ai/NPCController.h"
#include "extras/gallery/ai/Ragdoll.h"

namespace {

using engine::Object;

constexpr int kPlayerLayer = 8;
// Where a character body stands: its skin keeps it a hair above the floor, as in the range.
constexpr float kStand = 0.02f;

struct Reports {
  Reports() {
    previous = engine::SetReportSink([this](std::string_view k, std::string_view d) {
      lines.push_back(std::string(k) + ": " + std::string(d));
    });
  }
  ~Reports() { engine::SetReportSink(previous); }
  size_t Count(const std::string& line) const { return size_t(std::count(lines.begin(), lines.end(), line)); }
  std::vector<std::string> lines;
  engine::ReportSink previous;
};

// A floor with a baked mesh, a player standing on it and an enemy at the origin looking along +z.
struct Arena {
  explicit Arena(bool sensorScans = true) {
    w.fixedFrameDelta = 1.0 / 64.0;  // exact in binary: timers run out on a known frame
    w.CreateScene("Arena");
    Object* floor = w.CreateObject("Floor");
    floor->transform().localPosition = glm::vec3(0, -0.5f, 0);
    floor->AddComponent<engine::BoxCollider>()->size = glm::vec3(30, 1, 30);
    w.CreateObject("Navigation")->AddComponent<engine::NavMeshSurface>();

    player = w.CreateObject("Player");
    player->layer = kPlayerLayer;
    player->transform().localPosition = glm::vec3(0, kStand, -8);  // behind the enemy: out of sight
    auto* body = player->AddComponent<engine::CapsuleCollider>();
    body->center = glm::vec3(0, 0.75f, 0);
    body->radius = 0.3f;
    body->height = 1.5f;

    enemy = w.CreateObject("Enemy");
    health = enemy->AddComponent<Health>();
    sensor = enemy->AddComponent<AISensor>();
    sensor->layers = 1u << kPlayerLayer;
    sensor->occlusionLayers = 1u;
    sensor->SetEnabled(sensorScans);
    nav = enemy->AddComponent<engine::NavMeshAgent>();
    obstacle = enemy->AddComponent<engine::NavMeshObstacle>();
    obstacle->shape = engine::NavMeshObstacle::Shape::Capsule;
    ragdoll = enemy->AddComponent<Ragdoll>();
    Object* limb = w.CreateObject("Limb", enemy);
    limbBody = limb->AddComponent<engine::Rigidbody>();
    limbBody->isKinematic = true;
    limbBody->useGravity = true;
    limb->AddComponent<engine::SphereCollider>()->radius = 0.2f;
    limb->transform().localPosition = glm::vec3(0, 1.2f, 0);
    agent = enemy->AddComponent<AIAgent>();
    agent->target = engine::Ref<Object>(player);
    controller = enemy->AddComponent<NPCController>();
    controller->AIagent = engine::Ref<AIAgent>(agent);
    shoot = enemy->AddComponent<AIShoot>();
    controller->_shoot = engine::Ref<AIShoot>(shoot);
    w.Step();
  }

  AIStateMachine& machine() { return *agent->stateMachine; }
  AIIdleState& idle() { return *static_cast<AIIdleState*>(machine().GetState(AIStateId::Idle)); }
  void PlayerInSight() { player->transform().SetPosition(glm::vec3(0, kStand, 6)); }

  engine::World w;
  Object* player = nullptr;
  Object* enemy = nullptr;
  Health* health = nullptr;
  AISensor* sensor = nullptr;
  engine::NavMeshAgent* nav = nullptr;
  engine::NavMeshObstacle* obstacle = nullptr;
  Ragdoll* ragdoll = nullptr;
  engine::Rigidbody* limbBody = nullptr;
  AIAgent* agent = nullptr;
  NPCController* controller = nullptr;
  AIShoot* shoot = nullptr;
};

class Enemies : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::RegisterEngineTypes();
    RegisterGameTypes();
    engine::Platform::Get().headless = true;
  }
  // Registration needs a world; each arena stacks its own on top.
  engine::World base;
};

TEST_F(Enemies, TheStateFollowsWhatTheSensorSeesAndTheTimers) {
  struct Case {
    const char* what;
    AIStateId from;
    bool seenBefore;  // the idle state's latch
    bool sees;
    int frames;  // of 1/64 s
    AIStateId to;
  };
  const Case cases[] = {
      {"standing guard", AIStateId::Idle, false, false, 64, AIStateId::Idle},
      {"first sighting goes straight to shooting", AIStateId::Idle, false, true, 1, AIStateId::Shoot},
      {"seen before, out of sight: chase", AIStateId::Idle, true, false, 1, AIStateId::ChasePlayer},
      {"shooting while in sight", AIStateId::Shoot, true, true, 64, AIStateId::Shoot},
      {"sight lost: back to idle", AIStateId::Shoot, true, false, 1, AIStateId::Idle},
      {"and from idle on to the chase", AIStateId::Shoot, true, false, 2, AIStateId::ChasePlayer},
      {"chasing out of sight", AIStateId::ChasePlayer, true, false, 64, AIStateId::ChasePlayer},
      // The agent comes on one frame after the obstacle goes; only then is the sensor asked.
      {"chase: in sight, agent not on yet", AIStateId::ChasePlayer, true, true, 1, AIStateId::ChasePlayer},
      {"chase: in sight again", AIStateId::ChasePlayer, true, true, 2, AIStateId::Shoot},
      {"chase never started: nothing seen", AIStateId::ChasePlayer, false, false, 2, AIStateId::Idle},
      {"flinching", AIStateId::GetHit, true, true, 31, AIStateId::GetHit},
      {"flinch over after 0.5 s", AIStateId::GetHit, true, true, 32, AIStateId::Idle},
      {"then shooting again", AIStateId::GetHit, true, true, 33, AIStateId::Shoot},
      {"flinch over, then chasing again", AIStateId::GetHit, true, false, 33, AIStateId::ChasePlayer},
      {"the dead stay dead", AIStateId::Death, true, true, 64, AIStateId::Death},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Out of sight the sensor is off, so a chase that turns the enemy round cannot catch sight.
    Arena a(c.sees);
    ASSERT_EQ(a.agent->currentState(), AIStateId::Idle);
    if (c.sees) {
      // Lets the sensor scan with the player in front before the agent looks.
      a.agent->SetEnabled(false);
      a.PlayerInSight();
      a.w.StepFrames(4);
      a.agent->SetEnabled(true);
      ASSERT_TRUE(a.sensor->Sees(a.player));
    }
    a.idle().findedPlayer = c.seenBefore;
    a.machine().ChangeState(c.from);
    a.w.StepFrames(c.frames);
    EXPECT_EQ(a.agent->currentState(), c.to);
  }
}

TEST_F(Enemies, ShootingTurnsTheEnemyToThePlayerAndFiresOnlyWhileInTheState) {
  Arena a;
  a.player->transform().SetPosition(glm::vec3(3, kStand, 6));
  a.w.StepFrames(6);
  ASSERT_EQ(a.agent->currentState(), AIStateId::Shoot);
  EXPECT_TRUE(a.controller->firing());
  // At once on entering, then every 0.3 s of game time.
  const int atEntry = a.shoot->shotCount();
  EXPECT_GE(atEntry, 1);
  a.w.StepFrames(64);
  EXPECT_EQ(a.shoot->shotCount(), atEntry + 3);
  const glm::vec3 ahead = a.enemy->transform().forward();
  const glm::vec3 toPlayer = a.player->transform().position() - a.enemy->transform().position();
  EXPECT_NEAR(ahead.y, 0.0f, 1e-5f) << "it turns about the vertical only";
  EXPECT_NEAR(std::atan2(ahead.x, ahead.z), std::atan2(toPlayer.x, toPlayer.z), 1e-3f);
  EXPECT_FALSE(a.nav->enabled());
  EXPECT_TRUE(a.obstacle->enabled() && a.obstacle->carving);
  // Out of reach: the fire stops as the state is left, and the chase frees the mesh again.
  a.player->transform().SetPosition(glm::vec3(0, kStand, -16));
  a.w.StepFrames(8);
  EXPECT_EQ(a.agent->currentState(), AIStateId::ChasePlayer);
  EXPECT_FALSE(a.controller->firing());
  // Not long enough for the chase to bring the player back into reach.
  const int shots = a.shoot->shotCount();
  a.w.StepFrames(16);
  EXPECT_EQ(a.agent->currentState(), AIStateId::ChasePlayer);
  EXPECT_EQ(a.shoot->shotCount(), shots);
  EXPECT_FALSE(a.obstacle->enabled());
  EXPECT_TRUE(a.nav->enabled());
}

TEST_F(Enemies, TheChaseRepathsOnlyWhenThePlayerMovedFarEnoughAndAtMostOnceASecond) {
  Arena a(false);
  a.idle().findedPlayer = true;
  a.w.StepFrames(3);  // idle sends it on; the agent comes on the frame after
  ASSERT_EQ(a.agent->currentState(), AIStateId::ChasePlayer);
  a.w.StepFrames(2);
  ASSERT_TRUE(a.nav->enabled());
  EXPECT_EQ(a.nav->destination(), glm::vec3(0, kStand, -8));
  // Within the distance: kept. Beyond it but inside the second: kept until the timer runs out.
  a.player->transform().SetPosition(glm::vec3(0.5f, kStand, -8));
  a.w.StepFrames(64);
  EXPECT_EQ(a.nav->destination(), glm::vec3(0, kStand, -8));
  a.player->transform().SetPosition(glm::vec3(3, kStand, -8));
  a.w.StepFrames(8);
  EXPECT_EQ(a.nav->destination(), glm::vec3(0, kStand, -8));
  a.w.StepFrames(64);
  EXPECT_EQ(a.nav->destination(), glm::vec3(3, kStand, -8));
}

TEST_F(Enemies, TheSensorSeesWithinItsHeightAngleAndReachAndNotThroughWalls) {
  struct Case {
    const char* what;
    glm::vec3 at;
    int wallLayer;  // -1: no wall between
    bool seen;
  };
  const float s20 = 8.0f * std::sin(glm::radians(20.0f)), c20 = 8.0f * std::cos(glm::radians(20.0f));
  const float s35 = 8.0f * std::sin(glm::radians(35.0f)), c35 = 8.0f * std::cos(glm::radians(35.0f));
  const Case cases[] = {
      {"half a unit up, 20 degrees off, 8 away", {s20, 0.5f, c20}, -1, true},
      {"1.2 up is above its height", {0, 1.2f - kStand, 5}, -1, false},
      {"below the sensor", {0, -0.3f, 5}, -1, false},
      {"35 degrees off", {s35, 0, c35}, -1, false},
      {"behind", {0, 0, -5}, -1, false},
      {"beyond its reach", {0, 0, 10.5f}, -1, false},
      {"standing on the sensor counts as ahead", {0, 0, 0}, -1, true},
      {"a wall on the blocking layers between", {s20, 0.5f, c20}, 0, false},
      {"a wall on another layer", {s20, 0.5f, c20}, 5, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Arena a(false);
    a.player->transform().SetPosition(c.at + glm::vec3(0, kStand, 0));
    if (c.wallLayer >= 0) {
      Object* wall = a.w.CreateObject("Wall");
      wall->layer = c.wallLayer;
      wall->transform().localPosition = c.at * 0.5f + glm::vec3(0, 1, 0);
      wall->transform().localRotation =
          glm::quatLookAt(glm::normalize(glm::vec3(c.at.x, 0, c.at.z)), glm::vec3(0, 1, 0));
      wall->AddComponent<engine::BoxCollider>()->size = glm::vec3(3, 2, 0.2f);
    }
    a.w.Step();
    a.sensor->Scan();
    EXPECT_EQ(a.sensor->Sees(a.player), c.seen);
  }
}

TEST_F(Enemies, TheSensorWeighsAtMostFiftyCollidersAScan) {
  Arena a(false);
  for (int i = 0; i < 60; ++i) {
    Object* o = a.w.CreateObject("Crowd" + std::to_string(i));
    o->layer = kPlayerLayer;
    o->transform().localPosition = glm::vec3(float(i % 10) * 0.5f - 2.0f, 0.2f, 2.0f + float(i / 10) * 0.5f);
    o->AddComponent<engine::SphereCollider>()->radius = 0.1f;
  }
  a.w.Step();
  a.sensor->Scan();
  EXPECT_EQ(a.sensor->count, AISensor::kBufferSize);
  EXPECT_EQ(a.sensor->_colliders.size(), size_t(AISensor::kBufferSize));
  EXPECT_LE(a.sensor->Objects.size(), size_t(AISensor::kBufferSize));
  EXPECT_FALSE(a.sensor->Objects.empty());
}

TEST_F(Enemies, AHitFlinchesForHalfASecondAndALethalOneDropsARagdollThatGoesAfterFiveSeconds) {
  Reports r;
  Arena a;
  a.PlayerInSight();
  a.w.StepFrames(6);
  ASSERT_EQ(a.agent->currentState(), AIStateId::Shoot);
  a.health->TakeDamage(30);
  EXPECT_EQ(a.agent->currentState(), AIStateId::GetHit);
  EXPECT_FALSE(a.controller->firing());
  EXPECT_FALSE(a.nav->enabled());
  a.w.StepFrames(32);
  EXPECT_EQ(a.agent->currentState(), AIStateId::Idle);
  a.w.Step();
  EXPECT_EQ(a.agent->currentState(), AIStateId::Shoot);

  EXPECT_FALSE(a.ragdoll->active());
  EXPECT_TRUE(a.limbBody->isKinematic);
  a.health->TakeDamage(70);
  EXPECT_EQ(a.agent->currentState(), AIStateId::Death);
  EXPECT_TRUE(a.ragdoll->active());
  EXPECT_FALSE(a.limbBody->isKinematic);
  EXPECT_FALSE(a.nav->enabled());
  EXPECT_TRUE(a.obstacle->enabled());
  const size_t flinches = r.Count("enemy: GetHit");
  EXPECT_EQ(flinches, 2u) << "the lethal hit passes through the flinch";
  const float limbY = a.limbBody->transform().position().y;
  a.w.StepFrames(64 * 5 - 2);
  EXPECT_LT(a.limbBody->transform().position().y, limbY) << "the limb falls once simulated";
  EXPECT_EQ(a.agent->currentState(), AIStateId::Death);
  ASSERT_NE(a.w.FindObject("Enemy"), nullptr);
  a.w.StepFrames(3);
  EXPECT_EQ(a.w.FindObject("Enemy"), nullptr);
  EXPECT_EQ(r.Count("enemy: Death"), 1u);
}

// The shipped range: its spawner, its enemy template and the player's death and return.
class ShippedEnemy : public Enemies {
 protected:
  void SetUp() override {
    Enemies::SetUp();
    engine::Assets::Get().SetSource(std::make_shared<engine::FolderSource>(test_paths::Content()));
    engine::LoadSceneFile(w, "Gallery");
    player = w.FindObject("Player");
    ASSERT_NE(player, nullptr);
    w.StepFrames(5);
  }
  Object* Enemy() const { return w.FindObject("Enemy(Clone)"); }

  engine::World w;
  Object* player = nullptr;
};

TEST_F(ShippedEnemy, TheSpawnerReplacesTheEnemyOnlyWhenThePlayerStandsAgain) {
  Reports r;
  Object* first = Enemy();
  ASSERT_NE(first, nullptr);
  auto* agent = first->GetComponent<AIAgent>();
  ASSERT_NE(agent, nullptr);
  EXPECT_EQ(agent->target.get(), player);
  EXPECT_EQ(agent->currentState(), AIStateId::Idle) << "the player starts out of its sight";
  EXPECT_TRUE(first->GetComponent<engine::NavMeshAgent>() != nullptr);
  auto* health = first->GetComponent<Health>();
  ASSERT_NE(health, nullptr);
  // A hit on a bone's hit box reaches the enemy's health and flinches it.
  Object* head = w.FindObject("Enemy(Clone)/Hips/Spine/Chest/Neck/Head");
  ASSERT_NE(head, nullptr);
  head->GetComponent<HitBox>()->TakeDamage();
  EXPECT_LT(health->currentHealth, health->maxHealth);
  EXPECT_EQ(agent->currentState(), AIStateId::GetHit);
  health->TakeDamage(health->maxHealth);
  EXPECT_EQ(agent->currentState(), AIStateId::Death);
  w.StepFrames(60 * 6);
  EXPECT_EQ(Enemy(), nullptr) << "a killed enemy is gone after its time and not replaced";

  // The player dies; on standing again a fresh enemy stands at the spawner.
  player->GetComponent<Health>()->TakeDamage(1000);
  w.StepFrames(60 * 3 + 5);
  ASSERT_EQ(r.Count("player: respawned"), 1u);
  Object* second = Enemy();
  ASSERT_NE(second, nullptr);
  EXPECT_EQ(second->GetComponent<AIAgent>()->target.get(), player);
  EXPECT_EQ(second->GetComponent<Health>()->currentHealth, second->GetComponent<Health>()->maxHealth);
  const glm::vec3 spawn = w.FindObject("EnemySpawner")->transform().position();
  EXPECT_NEAR(glm::distance(second->transform().position(), spawn), 0.0f, 0.2f);

  // A living enemy is replaced too, so there is only ever one.
  player->GetComponent<Health>()->TakeDamage(1000);
  w.StepFrames(60 * 3 + 5);
  EXPECT_EQ(r.Count("player: respawned"), 2u);
  EXPECT_EQ(w.FindAll<AIAgent>().size(), 1u);
}

}  // namespace
