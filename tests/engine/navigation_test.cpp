// Navigation: a mesh baked from static colliders, agents that follow paths round walls and stop short of
// their end, carving obstacles that cut the mesh while they stand, and the path queries.
#include "engine/navigation/navigation.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "engine/data/scene_file.h"
#include "engine/navigation/agent.h"
#include "engine/navigation/nav_mesh.h"
#include "engine/navigation/obstacle.h"
#include "engine/navigation/register.h"
#include "engine/navigation/static_geometry.h"
#include "engine/navigation/surface.h"
#include "engine/physics/physics.h"
#include "engine/physics/register.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_asset.h"
#include "engine/scene/world.h"

using namespace engine;

namespace {

float Across(glm::vec3 a, glm::vec3 b) { return glm::distance(glm::vec2(a.x, a.z), glm::vec2(b.x, b.z)); }

class NavigationTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterPhysicsTypes();
    RegisterNavigationTypes();
  }

  Object* Box(const std::string& name, glm::vec3 pos, glm::vec3 size) {
    Object* o = w.CreateObject(name);
    o->transform().SetPosition(pos);
    o->AddComponent<BoxCollider>()->size = size;
    return o;
  }
  // A 20 m square floor whose top is at y = 0.
  void Floor() { Box("Floor", {0, -0.5f, 0}, {20, 1, 20}); }
  // Floor, and a wall across it along z = 0 from x = -10 to x = 6: the way round is at x = 6..10.
  void FloorAndWall() {
    Floor();
    Box("Wall", {-2, 1, 0}, {16, 2, 0.4f});
  }
  NavMeshSurface* Bake() {
    auto* s = w.CreateObject("Navigation")->AddComponent<NavMeshSurface>();
    w.Step();  // it bakes as it starts
    return s;
  }
  NavMeshAgent* Agent(glm::vec3 pos) {
    Object* o = w.CreateObject("Walker");
    o->transform().SetPosition(pos);
    return o->AddComponent<NavMeshAgent>();
  }
  NavMeshObstacle* Obstacle(glm::vec3 pos, NavMeshObstacle::Shape shape) {
    Object* o = w.CreateObject("Crate");
    o->transform().SetPosition(pos);
    auto* ob = o->AddComponent<NavMeshObstacle>();
    ob->shape = shape;
    ob->size = {2, 1, 2};
    ob->radius = 1;
    ob->height = 1;
    return ob;
  }
  // Steps until the agent has arrived (a destination, no path, nothing pending), noting where it went.
  bool WalkUntilArrived(NavMeshAgent* a, int maxFrames, std::vector<glm::vec3>* track = nullptr) {
    return w.StepUntil(
        [&] {
          if (track) track->push_back(a->transform().position());
          return !a->pathPending() && !a->hasPath();
        },
        maxFrames);
  }
  // Whether any corner or the segments between them pass within `clearance` of the box around `centre`.
  static bool PathCrossesBox(const NavPath& p, glm::vec3 centre, glm::vec3 half) {
    for (size_t i = 1; i < p.corners.size(); ++i)
      for (int s = 0; s <= 50; ++s) {
        glm::vec3 q = glm::mix(p.corners[i - 1], p.corners[i], float(s) / 50.0f);
        if (std::abs(q.x - centre.x) < half.x && std::abs(q.z - centre.z) < half.z) return true;
      }
    return false;
  }

  World w;
};

TEST_F(NavigationTest, BakesTheFloorOfStaticCollidersOnly) {
  FloorAndWall();
  // A crate the simulation moves is no wall; a kinematic one stands still and is.
  // Taller than the search below reaches, so their tops are not what a sample finds; solid, so no floor
  // is left inside them.
  Object* loose = Box("Loose", {-6, 1.5f, -5}, {2, 3, 2});
  loose->AddComponent<Rigidbody>()->useGravity = false;
  Object* held = Box("Held", {-6, 1.5f, 5}, {2, 3, 2});
  held->AddComponent<Rigidbody>()->isKinematic = true;
  Object* trigger = Box("Zone", {-2, 0.5f, -5}, {2, 1, 2});
  trigger->GetComponent<BoxCollider>()->isTrigger = true;
  NavMeshSurface* s = Bake();
  ASSERT_TRUE(NavMesh::hasMesh()) << s->lastError();

  struct Case {
    glm::vec3 point;
    bool onMesh;
  };
  const Case cases[] = {
      {{0, 0, -5}, true},                          // open floor
      {{0, 1, 0}, false},                          // on top of the wall: too narrow to stand on
      {{0, 0, 0.6f}, false},                       // within the agent's radius of the wall
      {{0, 0, 1.2f}, true},  {{-6, 0, -5}, true},  // under the loose crate
      {{-6, 0, 5}, false},                         // under the kinematic one
      {{-2, 0, -5}, true},                         // a trigger is no solid
  };
  for (const Case& c : cases) {
    auto hit = NavMesh::SamplePosition(c.point, 2.0f);
    ASSERT_TRUE(hit.has_value());
    EXPECT_EQ(Across(hit->position, c.point) < 0.05f, c.onMesh)
        << c.point.x << "," << c.point.y << "," << c.point.z;
    EXPECT_NEAR(hit->position.y, 0.0f, 0.2f);
  }
}

TEST_F(NavigationTest, TheSurfaceBakesItsOwnSceneOnly) {
  Floor();
  // Something kept across loads (the player's, a manager's) is not part of the level.
  Object* kept = Box("Kept", {3, 1, 3}, {2, 2, 2});
  w.KeepAcrossLoads(*kept);
  Box("Crate", {-3, 1, -3}, {2, 2, 2});
  Bake();
  EXPECT_TRUE(NavMesh::SamplePosition({3, 0, 3}, 0.2f).has_value());
  EXPECT_FALSE(NavMesh::SamplePosition({-3, 0, -3}, 0.2f).has_value());
}

TEST_F(NavigationTest, PathsGoRoundTheWallOrEndNearestTheGoal) {
  FloorAndWall();
  // A closed pen on the far side: its inside has floor but no way in.
  Box("PenN", {-6, 1, 4}, {4.4f, 2, 0.4f});
  Box("PenS", {-6, 1, 8}, {4.4f, 2, 0.4f});
  Box("PenW", {-8, 1, 6}, {0.4f, 2, 4.4f});
  Box("PenE", {-4, 1, 6}, {0.4f, 2, 4.4f});
  Bake();

  NavPath round = NavMesh::CalculatePath({0, 0, -5}, {0, 0, 5});
  ASSERT_EQ(round.status, NavPathStatus::Complete);
  ASSERT_GE(round.corners.size(), 3u);
  EXPECT_GT(round.length(), 10.0f + 5.0f);  // far longer than straight through the wall
  EXPECT_FALSE(PathCrossesBox(round, {-2, 0, 0}, {8, 0, 0.2f}));
  EXPECT_NEAR(Across(round.corners.front(), {0, 0, -5}), 0.0f, 0.05f);
  EXPECT_NEAR(Across(round.corners.back(), {0, 0, 5}), 0.0f, 0.05f);

  NavPath pen = NavMesh::CalculatePath({0, 0, -5}, {-6, 0, 6});
  EXPECT_EQ(pen.status, NavPathStatus::Partial);
  ASSERT_FALSE(pen.corners.empty());
  EXPECT_GT(Across(pen.corners.back(), {-6, 0, 6}), 1.5f);  // outside the pen's walls

  EXPECT_EQ(NavMesh::CalculatePath({0, 0, -5}, {60, 0, 60}).status, NavPathStatus::Invalid);

  // A walk along the mesh stops at the wall; one along open floor gets there.
  auto blocked = NavMesh::Raycast({0, 0, -5}, {0, 0, 5});
  ASSERT_TRUE(blocked);
  EXPECT_TRUE(blocked->hit);
  EXPECT_LT(blocked->position.z, -0.4f);
  EXPECT_GT(blocked->position.z, -1.0f);
  EXPECT_NEAR(blocked->normal.z, -1.0f, 0.05f);
  auto open = NavMesh::Raycast({0, 0, -5}, {4, 0, -3});
  ASSERT_TRUE(open);
  EXPECT_FALSE(open->hit);
  EXPECT_NEAR(Across(open->position, {4, 0, -3}), 0.0f, 1e-3f);
  EXPECT_FALSE(NavMesh::Raycast({60, 0, 60}, {0, 0, 0}));  // from off the mesh
}

TEST_F(NavigationTest, AgentChasesAGoalRoundTheWall) {
  FloorAndWall();
  Bake();
  NavMeshAgent* a = Agent({0, 0, -5});
  a->stoppingDistance = 0.5f;
  // The goal walks along the far side; the agent is sent after it every half second.
  glm::vec3 goal{-4, 0, 5};
  std::vector<glm::vec3> track;
  int frame = 0;
  bool caught = w.StepUntil(
      [&] {
        if (frame % 30 == 0) {
          if (goal.x < 0) goal.x += 0.5f;
          EXPECT_TRUE(a->SetDestination(goal));
        }
        ++frame;
        track.push_back(a->transform().position());
        return Across(a->transform().position(), goal) <= 0.6f && !a->pathPending() && !a->hasPath();
      },
      60 * 30);
  ASSERT_TRUE(caught) << "at " << a->transform().position().x << "," << a->transform().position().z;
  for (const glm::vec3& p : track) {
    // Never through the wall, always on the floor.
    EXPECT_FALSE(p.x < 6.0f && std::abs(p.z) < 0.2f + 0.4f) << p.x << "," << p.z;
    EXPECT_NEAR(p.y, 0.0f, 0.2f);
  }
  float furthest = -1e9f;
  for (const glm::vec3& p : track) furthest = std::max(furthest, p.x);
  EXPECT_GT(furthest, 6.0f);  // it went round the wall's end
  EXPECT_LT(glm::length(a->velocity()), 1e-3f);
}

TEST_F(NavigationTest, AgentStandsOnTheFloorItWalksOverNotOnItsOwnParts) {
  Floor();
  Box("Step", {3, 0.15f, 0}, {4, 0.3f, 6});  // up one step the agent can climb
  Bake();
  NavMeshAgent* a = Agent({-4, 0.5f, 0});
  // A solid part of its own (a hit box the simulation does not move) is not ground.
  Object* foot = w.CreateObject("Foot", &a->object());
  foot->transform().localPosition = {0, 0.1f, 0};
  foot->AddComponent<BoxCollider>()->size = {0.3f, 0.1f, 0.3f};
  ASSERT_TRUE(a->SetDestination({3, 0, 0}));
  float lowest = 1e9f, highest = -1e9f;
  ASSERT_TRUE(w.StepUntil(
      [&] {
        const glm::vec3 p = a->transform().position();
        if (p.x < 0.5f) lowest = std::min(lowest, p.y), highest = std::max(highest, p.y);
        return !a->pathPending() && !a->hasPath();
      },
      60 * 10));
  EXPECT_NEAR(lowest, 0.0f, 1e-3f);
  EXPECT_NEAR(highest, 0.0f, 1e-3f);
  EXPECT_NEAR(a->transform().position().y, 0.3f, 1e-3f);
}

TEST_F(NavigationTest, AgentStopsItsStoppingDistanceShortOfTheEnd) {
  Floor();
  Bake();
  for (float stopping : {0.0f, 1.0f, 2.5f}) {
    NavMeshAgent* a = Agent({-6, 0, 0});
    a->stoppingDistance = stopping;
    const glm::vec3 goal{6, 0, 0};
    ASSERT_TRUE(a->SetDestination(goal));
    EXPECT_TRUE(a->pathPending());  // the path comes with the next step
    EXPECT_EQ(a->destination(), goal);
    w.Step();
    EXPECT_FALSE(a->pathPending());
    EXPECT_TRUE(a->hasPath());
    EXPECT_NEAR(a->remainingDistance(), 12.0f, 0.3f);
    ASSERT_TRUE(WalkUntilArrived(a, 60 * 10)) << stopping;
    const float left = Across(a->transform().position(), goal);
    EXPECT_LE(left, std::max(stopping, 0.05f) + 0.01f) << stopping;
    EXPECT_GE(left, stopping - 0.1f) << stopping;
    EXPECT_NEAR(a->remainingDistance(), left, 0.05f);
    // At rest it stays put.
    glm::vec3 there = a->transform().position();
    w.StepFrames(30);
    EXPECT_LT(Across(a->transform().position(), there), 1e-3f) << stopping;
    EXPECT_EQ(glm::length(a->velocity()), 0.0f);
    w.Destroy(&a->object());
  }
}

TEST_F(NavigationTest, AnUnreachableGoalLeavesTheAgentOnTheMesh) {
  FloorAndWall();
  Box("PenN", {-6, 1, 4}, {4.4f, 2, 0.4f});
  Box("PenS", {-6, 1, 8}, {4.4f, 2, 0.4f});
  Box("PenW", {-8, 1, 6}, {0.4f, 2, 4.4f});
  Box("PenE", {-4, 1, 6}, {0.4f, 2, 4.4f});
  Bake();
  struct Case {
    glm::vec3 goal;
    bool accepted;  // a point of the mesh is near it
  };
  const Case cases[] = {
      {{-6, 0, 6}, true},    // inside the closed pen
      {{60, 0, 60}, false},  // far off the floor
      {{0, 30, -5}, false},  // high above it
  };
  for (const Case& c : cases) {
    NavMeshAgent* a = Agent({0, 0, -5});
    const glm::vec3 start = a->transform().position();
    EXPECT_EQ(a->SetDestination(c.goal), c.accepted);
    std::vector<glm::vec3> track;
    WalkUntilArrived(a, 60 * 15, &track);
    for (const glm::vec3& p : track) {
      ASSERT_TRUE(NavMesh::SamplePosition(p, 0.2f).has_value()) << p.x << "," << p.z;
      EXPECT_FALSE(std::abs(p.x + 6) < 2 && std::abs(p.z - 6) < 2) << "in the pen";
    }
    if (!c.accepted) {
      EXPECT_LT(Across(a->transform().position(), start), 1e-3f);
      EXPECT_FALSE(a->hasPath());
      EXPECT_EQ(a->remainingDistance(), 0.0f);
    } else {
      // It went as near as it could: beside the pen, not where it started.
      EXPECT_LT(Across(a->transform().position(), c.goal), 4.0f);
    }
    w.Destroy(&a->object());
    w.Step();
  }
}

TEST_F(NavigationTest, CarvingObstacleCutsThePathWhileOnAndEnabled) {
  Floor();
  Bake();
  const int tiles = NavMesh::data()->tileCount();
  ASSERT_GT(tiles, 8);  // several tiles, so a carve can touch few of them
  struct Case {
    NavMeshObstacle::Shape shape;
    bool carving;
    bool enabled;
    bool round;  // the path goes round it
  };
  const Case cases[] = {
      {NavMeshObstacle::Shape::Box, true, true, true},
      {NavMeshObstacle::Shape::Capsule, true, true, true},
      {NavMeshObstacle::Shape::Box, false, true, false},
      {NavMeshObstacle::Shape::Box, true, false, false},
      {NavMeshObstacle::Shape::Capsule, false, true, false},
  };
  const glm::vec3 from{-5, 0, 0.3f}, to{5, 0, 0.3f};
  for (const Case& c : cases) {
    NavMeshObstacle* ob = Obstacle({0, 0.5f, 0}, c.shape);
    ob->carving = c.carving;
    ob->SetEnabled(c.enabled);
    const int built = NavMesh::data()->tilesBuilt();
    w.Step();
    NavPath p = NavMesh::CalculatePath(from, to);
    ASSERT_EQ(p.status, NavPathStatus::Complete);
    EXPECT_EQ(ob->isCarved(), c.round);
    EXPECT_EQ(PathCrossesBox(p, {0, 0, 0}, {1, 0, 1}), !c.round) << int(c.shape) << c.carving << c.enabled;
    EXPECT_EQ(p.length() > 10.2f, c.round) << p.length();
    const int rebuilt = NavMesh::data()->tilesBuilt() - built;
    if (c.round) {
      EXPECT_GT(rebuilt, 0);
      EXPECT_LE(rebuilt, 4);  // only the tiles round the obstacle
    } else {
      EXPECT_EQ(rebuilt, 0);
    }
    // Switched off it gives the floor back.
    ob->carving = false;
    w.Step();
    EXPECT_FALSE(ob->isCarved());
    NavPath straight = NavMesh::CalculatePath(from, to);
    EXPECT_TRUE(PathCrossesBox(straight, {0, 0, 0}, {1, 0, 1})) << "the floor is back";
    EXPECT_NEAR(straight.length(), 10.0f, 0.05f);
    w.Destroy(&ob->object());
    w.Step();
  }
}

TEST_F(NavigationTest, CarvedBoxTurnsWithItsObject) {
  Floor();
  Bake();
  NavMeshObstacle* ob = Obstacle({0, 0.5f, 0}, NavMeshObstacle::Shape::Box);
  ob->size = {8, 1, 0.4f};  // a long bar along its own x axis
  ob->carving = true;
  struct Case {
    float yaw;  // degrees about y
    glm::vec3 cut;
    glm::vec3 open;
  };
  // The engine turns +x toward -z as the angle about y grows.
  const Case cases[] = {
      {0, {3, 0, 0}, {0, 0, 3}},
      {90, {0, 0, -3}, {3, 0, 0}},
      {45, {2, 0, -2}, {2, 0, 2}},
      {-45, {2, 0, 2}, {2, 0, -2}},
  };
  for (const Case& c : cases) {
    ob->transform().SetEulerAngles({0, c.yaw, 0});
    w.Step();
    auto cut = NavMesh::SamplePosition(c.cut, 3.0f);
    auto open = NavMesh::SamplePosition(c.open, 3.0f);
    ASSERT_TRUE(cut && open);
    EXPECT_GT(Across(cut->position, c.cut), 0.3f) << c.yaw;
    EXPECT_LT(Across(open->position, c.open), 0.05f) << c.yaw;
  }
}

TEST_F(NavigationTest, ObstaclesWiderThanATileCutAllTheirWidth) {
  Floor();
  Bake();
  const float tile = float(NavMesh::data()->settings().tileSize) * NavMesh::data()->settings().cellSize;
  // Across three tiles each way: the cache's own cylinder would leave the last of its nine tiles uncut.
  const glm::vec3 c{2, 0, 2};
  NavMeshObstacle* ob = Obstacle(c + glm::vec3(0, 0.5f, 0), NavMeshObstacle::Shape::Capsule);
  ob->radius = 4;
  ob->height = 1;
  ob->carving = true;
  ASSERT_GT(ob->radius * 2, tile);
  w.Step();
  ASSERT_TRUE(ob->isCarved());
  for (glm::vec3 d : {glm::vec3(3.5f, 0, 0), glm::vec3(-3.5f, 0, 0), glm::vec3(0, 0, 3.5f),
                      glm::vec3(0, 0, -3.5f), glm::vec3(0, 0, 0), glm::vec3(2.8f, 0, 2.8f)})
    EXPECT_FALSE(NavMesh::SamplePosition(c + d, 0.2f).has_value()) << d.x << "," << d.z;
  EXPECT_TRUE(NavMesh::SamplePosition(c + glm::vec3(5.2f, 0, 0), 0.2f).has_value());
  EXPECT_TRUE(NavMesh::SamplePosition(c + glm::vec3(0, 0, -5.2f), 0.2f).has_value());
}

TEST_F(NavigationTest, AgentWalksRoundACarvingObstacleAndStraightWithoutIt) {
  Floor();
  Bake();
  NavMeshObstacle* ob = Obstacle({0, 0.5f, 0}, NavMeshObstacle::Shape::Box);
  for (bool carving : {true, false}) {
    ob->carving = carving;
    w.Step();
    NavMeshAgent* a = Agent({-5, 0, 0.2f});
    ASSERT_TRUE(a->SetDestination({5, 0, 0.2f}));
    std::vector<glm::vec3> track;
    ASSERT_TRUE(WalkUntilArrived(a, 60 * 10, &track));
    bool through = false;
    for (const glm::vec3& p : track) through = through || (std::abs(p.x) < 1 && std::abs(p.z) < 1);
    EXPECT_EQ(through, !carving);
    w.Destroy(&a->object());
  }
}

TEST_F(NavigationTest, ObstacleSwitchedOnUnderAWalkingAgentTurnsItAside) {
  Floor();
  Bake();
  NavMeshObstacle* ob = Obstacle({0, 0.5f, 0}, NavMeshObstacle::Shape::Box);
  NavMeshAgent* a = Agent({-6, 0, 0.2f});
  ASSERT_TRUE(a->SetDestination({6, 0, 0.2f}));
  w.StepFrames(20);  // under way, straight at where the obstacle will be
  ASSERT_LT(a->transform().position().x, -2.5f);
  ob->carving = true;
  std::vector<glm::vec3> track;
  ASSERT_TRUE(WalkUntilArrived(a, 60 * 10, &track));
  for (const glm::vec3& p : track) EXPECT_FALSE(std::abs(p.x) < 1 && std::abs(p.z) < 1) << p.x << "," << p.z;
  EXPECT_LT(Across(a->transform().position(), {6, 0, 0.2f}), 0.1f);
}

TEST_F(NavigationTest, AgentWhoseFloorIsCutAwayStepsOntoTheFloorLeft) {
  Floor();
  Bake();
  NavMeshAgent* a = Agent({0.2f, 0, 0.1f});
  w.Step();
  NavMeshObstacle* ob = Obstacle({0, 0.5f, 0}, NavMeshObstacle::Shape::Box);
  ob->size = {2.4f, 1, 2.4f};
  ob->carving = true;
  w.StepFrames(3);
  EXPECT_TRUE(a->isOnNavMesh());
  const glm::vec3 p = a->transform().position();
  EXPECT_TRUE(NavMesh::SamplePosition(p, 0.1f).has_value()) << p.x << "," << p.z;
  EXPECT_GT(std::max(std::abs(p.x), std::abs(p.z)), 1.2f);  // out of the cut
  ASSERT_TRUE(a->SetDestination({5, 0, 5}));
  ASSERT_TRUE(WalkUntilArrived(a, 60 * 10));
  EXPECT_LT(Across(a->transform().position(), {5, 0, 5}), 0.1f);
}

TEST_F(NavigationTest, AgentSwitchedOffOrStoppedDoesNotMove) {
  Floor();
  Bake();
  NavMeshAgent* a = Agent({-5, 0, 0});
  ASSERT_TRUE(a->SetDestination({5, 0, 0}));
  w.StepFrames(10);
  const glm::vec3 moved = a->transform().position();
  EXPECT_GT(moved.x, -5.0f);

  a->SetEnabled(false);
  w.StepFrames(60);
  EXPECT_EQ(a->transform().position(), moved);
  EXPECT_FALSE(a->SetDestination({5, 0, 0}));
  EXPECT_FALSE(a->hasPath());
  EXPECT_EQ(a->velocity(), glm::vec3(0.0f));

  // On again it starts where it stands, with no path until it is given one.
  a->SetEnabled(true);
  w.StepFrames(30);
  EXPECT_LT(Across(a->transform().position(), moved), 1e-3f);
  ASSERT_TRUE(a->SetDestination({5, 0, 0}));
  w.StepFrames(10);
  EXPECT_GT(a->transform().position().x, moved.x);

  // Stopped, it comes to a halt within what its acceleration allows and keeps its destination.
  a->SetIsStopped(true);
  w.StepFrames(60);
  const glm::vec3 halted = a->transform().position();
  w.StepFrames(30);
  EXPECT_LT(Across(a->transform().position(), halted), 1e-3f);
  EXPECT_LT(glm::length(a->velocity()), 1e-3f);
  EXPECT_FALSE(a->hasPath());
  a->SetIsStopped(false);
  ASSERT_TRUE(WalkUntilArrived(a, 60 * 10));
  EXPECT_LT(Across(a->transform().position(), {5, 0, 0}), 0.1f);
}

TEST_F(NavigationTest, SpeedAccelerationAndTurnRateBoundTheMotion) {
  Floor();
  Bake();
  struct Case {
    float speed, acceleration, angularSpeed;
  };
  const Case cases[] = {{2, 4, 90}, {5, 20, 360}};
  for (const Case& c : cases) {
    NavMeshAgent* a = Agent({-8, 0, 0});
    a->transform().SetEulerAngles({0, -90, 0});  // facing away from where it will go
    a->speed = c.speed;
    a->acceleration = c.acceleration;
    a->angularSpeed = c.angularSpeed;
    ASSERT_TRUE(a->SetDestination({8, 0, 0}));
    const float dt = float(w.fixedFrameDelta);
    glm::vec3 lastV(0.0f);
    glm::vec3 lastForward = a->transform().forward();
    float fastest = 0;
    for (int frame = 0; frame < 60 * 3 && a->transform().position().x < 4; ++frame) {
      w.Step();
      const glm::vec3 v = a->velocity();
      EXPECT_LE(glm::length(v), c.speed + 1e-3f);
      EXPECT_LE(glm::length(v - lastV), c.acceleration * dt + 1e-3f) << frame;
      const glm::vec3 f = a->transform().forward();
      const float turned = glm::degrees(std::acos(std::clamp(glm::dot(f, lastForward), -1.0f, 1.0f)));
      EXPECT_LE(turned, c.angularSpeed * dt + 0.05f) << frame;
      fastest = std::max(fastest, glm::length(v));
      lastV = v;
      lastForward = f;
    }
    EXPECT_GT(fastest, c.speed * 0.95f);
    EXPECT_GT(a->transform().forward().x, 0.99f);  // it has turned to face its way
    w.Destroy(&a->object());
  }
}

// The enemies' way of standing guard: the agent off and its own obstacle carving round it; to move, the
// obstacle goes off and the agent comes on, a frame later or in the same frame, where it stood.
TEST_F(NavigationTest, AgentComesBackWhereItStoodAfterItsOwnObstacleGoesOff) {
  Floor();
  Bake();
  for (bool sameFrame : {false, true}) {
    SCOPED_TRACE(sameFrame ? "in the same frame" : "a frame later");
    const glm::vec3 at = sameFrame ? glm::vec3(-4, 0, 4) : glm::vec3(-4, 0, -4);
    NavMeshAgent* a = Agent(at);
    auto* ob = a->object().AddComponent<NavMeshObstacle>();
    ob->shape = NavMeshObstacle::Shape::Capsule;
    ob->center = {0, 1, 0};
    ob->radius = 0.5f;
    a->SetEnabled(false);
    ob->carving = true;
    w.Step();
    EXPECT_TRUE(ob->isCarved());
    EXPECT_FALSE(NavMesh::SamplePosition(at, 0.2f).has_value());  // it stands in its own hole

    ob->SetEnabled(false);
    ob->carving = false;
    if (!sameFrame) w.Step();
    a->SetEnabled(true);
    EXPECT_TRUE(a->isOnNavMesh());
    EXPECT_LT(Across(a->transform().position(), at), 0.05f);
    ASSERT_TRUE(a->SetDestination(at + glm::vec3(4, 0, 0)));
    ASSERT_TRUE(WalkUntilArrived(a, 60 * 5));
    EXPECT_LT(Across(a->transform().position(), at + glm::vec3(4, 0, 0)), 0.1f);
  }
}

TEST_F(NavigationTest, TimeScaleZeroHoldsAgents) {
  Floor();
  Bake();
  NavMeshAgent* a = Agent({-5, 0, 0});
  ASSERT_TRUE(a->SetDestination({5, 0, 0}));
  w.StepFrames(10);
  const glm::vec3 before = a->transform().position();
  w.time.timeScale = 0;
  w.StepFrames(120);
  EXPECT_EQ(a->transform().position(), before);
  w.time.timeScale = 1;
  w.StepFrames(10);
  EXPECT_GT(a->transform().position().x, before.x + 0.1f);
}

TEST_F(NavigationTest, WarpAndMovesByCodePlaceTheAgentOnTheMesh) {
  FloorAndWall();
  Bake();
  NavMeshAgent* a = Agent({0, 0.3f, -5});
  EXPECT_TRUE(a->isOnNavMesh());
  EXPECT_NEAR(a->transform().position().y, 0.0f, 0.2f);  // put down on the floor
  ASSERT_TRUE(a->SetDestination({0, 0, -8}));
  EXPECT_TRUE(a->Warp({3, 0, 5}));
  EXPECT_FALSE(a->hasPath());  // a warp drops the path
  EXPECT_LT(Across(a->transform().position(), {3, 0, 5}), 0.05f);
  EXPECT_FALSE(a->Warp({60, 0, 60}));
  EXPECT_LT(Across(a->transform().position(), {3, 0, 5}), 0.05f);
  // Moved by code while it walks: it goes on from where it was put.
  ASSERT_TRUE(a->SetDestination({-3, 0, 5}));
  w.StepFrames(5);
  a->transform().SetPosition({3, 0, -5});
  ASSERT_TRUE(WalkUntilArrived(a, 60 * 20));
  EXPECT_LT(Across(a->transform().position(), {-3, 0, 5}), 0.1f);
}

TEST_F(NavigationTest, RebakeOnDemandSeesNewWallsAndAgentsGoOn) {
  Floor();
  NavMeshSurface* s = Bake();
  EXPECT_NEAR(NavMesh::CalculatePath({0, 0, -5}, {0, 0, 5}).length(), 10.0f, 0.05f);
  NavMeshAgent* a = Agent({0, 0, -5});
  ASSERT_TRUE(a->SetDestination({0, 0, 5}));
  Box("Wall", {-2, 1, 0}, {16, 2, 0.4f});
  ASSERT_TRUE(s->Bake());
  NavPath p = NavMesh::CalculatePath({0, 0, -5}, {0, 0, 5});
  EXPECT_GT(p.length(), 15.0f);
  ASSERT_TRUE(WalkUntilArrived(a, 60 * 20));
  EXPECT_LT(Across(a->transform().position(), {0, 0, 5}), 0.1f);
  // Without the surface there is no mesh: agents stay and queries answer nothing.
  s->SetEnabled(false);
  EXPECT_FALSE(NavMesh::hasMesh());
  EXPECT_EQ(NavMesh::CalculatePath({0, 0, -5}, {0, 0, 5}).status, NavPathStatus::Invalid);
  EXPECT_FALSE(a->SetDestination({0, 0, -5}));
  EXPECT_FALSE(a->isOnNavMesh());
}

TEST_F(NavigationTest, BadSettingsOrNoFloorBakeNothing) {
  struct Case {
    float cellSize;
    float maxSlope;
    float floorSide;  // 0: no floor
    const char* says;
  };
  const Case cases[] = {
      {0.0f, 45.0f, 10, "settings out of range"},
      {0.15f, 95.0f, 10, "settings out of range"},
      {0.15f, 45.0f, 0, "no static colliders"},
      {0.15f, 45.0f, 2000, "area too large"},
  };
  for (const Case& c : cases) {
    World world;
    if (c.floorSide > 0)
      world.CreateObject("Floor")->AddComponent<BoxCollider>()->size = {c.floorSide, 1, c.floorSide};
    auto* s = world.CreateObject("Navigation")->AddComponent<NavMeshSurface>();
    s->settings.cellSize = c.cellSize;
    s->settings.maxSlope = c.maxSlope;
    world.Step();
    EXPECT_FALSE(NavMesh::hasMesh());
    EXPECT_NE(s->lastError().find(c.says), std::string::npos) << s->lastError();
  }
}

TEST_F(NavigationTest, ComponentsLoadFromAScene) {
  Json scene = ParseJson(R"({"objects": [
    {"id": 1, "name": "Floor", "position": [0, -0.5, 0], "components": [{"type": "BoxCollider", "size": [20, 1, 20]}]},
    {"id": 2, "name": "Navigation", "components": [{"type": "NavMeshSurface", "agentRadius": 0.4, "agentHeight": 1.8,
      "maxClimb": 0.3, "maxSlope": 40, "cellSize": 0.2, "cellHeight": 0.1, "tileSize": 24}]},
    {"id": 3, "name": "Enemy", "position": [-5, 0, 0], "components": [{"type": "NavMeshAgent", "speed": 2,
      "angularSpeed": 240, "acceleration": 20, "stoppingDistance": 1, "radius": 0.3, "height": 1.6}]},
    {"id": 4, "name": "Cover", "position": [0, 0.5, 0], "components": [{"type": "NavMeshObstacle", "shape": 0,
      "center": [0, 0, 0], "size": [1, 1, 1], "radius": 0.8, "height": 1, "carving": true}]}]})",
                         "scenes/Nav.json");
  LoadSceneJson(w, "Nav", scene, "scenes/Nav.json");
  w.Step();
  ASSERT_TRUE(NavMesh::hasMesh());
  EXPECT_EQ(NavMesh::data()->settings().tileSize, 24);
  EXPECT_FLOAT_EQ(NavMesh::data()->settings().agentRadius, 0.4f);
  auto* ob = w.FindObject("Cover")->GetComponent<NavMeshObstacle>();
  EXPECT_EQ(ob->shape, NavMeshObstacle::Shape::Capsule);
  EXPECT_TRUE(ob->isCarved());
  auto* a = w.FindObject("Enemy")->GetComponent<NavMeshAgent>();
  EXPECT_FLOAT_EQ(a->speed, 2.0f);
  EXPECT_FLOAT_EQ(a->stoppingDistance, 1.0f);
  ASSERT_TRUE(a->SetDestination({5, 0, 0}));
  ASSERT_TRUE(WalkUntilArrived(a, 60 * 20));
  EXPECT_NEAR(Across(a->transform().position(), {5, 0, 0}), 1.0f, 0.1f);
  // An enumeration value outside the shapes is refused.
  Json bad = ParseJson(
      R"({"objects": [{"id": 1, "name": "X", "components": [{"type": "NavMeshObstacle", "shape": 2}]}]})",
      "scenes/Bad.json");
  EXPECT_THROW(LoadSceneJson(w, "Bad", bad, "scenes/Bad.json"), ContentError);
}

TEST_F(NavigationTest, EveryColliderShapeStandsInTheFloor) {
  Floor();
  Box("Crate", {-5, 0.5f, -5}, {2, 1, 2})->transform().SetEulerAngles({0, 45, 0});
  Object* ball = w.CreateObject("Ball");
  ball->transform().SetPosition({5, 0.5f, -5});
  ball->AddComponent<SphereCollider>()->radius = 1;
  Object* pillar = w.CreateObject("Pillar");
  pillar->transform().SetPosition({-5, 1, 5});
  auto* cap = pillar->AddComponent<CapsuleCollider>();
  cap->radius = 1;
  cap->height = 2;
  Object* log = w.CreateObject("Log");  // a capsule lying along x
  log->transform().SetPosition({5, 0.5f, 5});
  auto* lying = log->AddComponent<CapsuleCollider>();
  lying->radius = 0.5f;
  lying->height = 4;
  lying->direction = 0;
  Object* ramp = w.CreateObject("Plate");  // a mesh collider: a square plate standing on edge
  ramp->transform().SetPosition({0, 0, 5});
  MeshData plate = MakeBox({3, 2, 0.3f});
  ramp->AddComponent<MeshCollider>()->sharedMesh = MeshAsset::Create(plate, "plate");
  Bake();
  struct Case {
    const char* what;
    glm::vec3 inside;
    glm::vec3 beside;
  };
  const Case cases[] = {
      {"box turned 45", {-5, 0, -5}, {-5, 0, -7.2f}},
      {"sphere", {5, 0, -5}, {5, 0, -7}},
      {"upright capsule", {-5, 0, 5}, {-5, 0, 7}},
      {"lying capsule", {6.5f, 0, 5}, {8.5f, 0, 5}},
      {"mesh", {1, 0, 5}, {1, 0, 6.5f}},
  };
  for (const Case& c : cases) {
    EXPECT_FALSE(NavMesh::SamplePosition(c.inside, 0.2f).has_value()) << c.what;
    EXPECT_TRUE(NavMesh::SamplePosition(c.beside, 0.2f).has_value()) << c.what;
  }
}

#ifndef NDEBUG
TEST_F(NavigationTest, DebugMeshCoversTheWalkableFloor) {
  Floor();
  EXPECT_EQ(NavMesh::DebugMesh().triangleCount(), 0u);
  Bake();
  MeshData m = NavMesh::DebugMesh();
  ASSERT_GT(m.triangleCount(), 0u);
  float area = 0;
  for (size_t i = 0; i + 2 < m.indices.size(); i += 3) {
    glm::vec3 a = m.positions[m.indices[i]], b = m.positions[m.indices[i + 1]],
              c = m.positions[m.indices[i + 2]];
    area += 0.5f * glm::length(glm::cross(b - a, c - a));
  }
  // The floor less a strip of the agent's radius (rounded up to whole cells) along its edges.
  EXPECT_GT(area, 18.0f * 18.0f);
  EXPECT_LT(area, 19.0f * 19.0f);
}
#endif

}  // namespace
