// Cost of the first-person room: one whole headless frame of the shipped room with the player walking
// and looking (input, the character's parts, physics, free look, the drawing pass against the null
// renderer), and one character move on its own per physics step.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/data/asset.h"
#include "engine/data/content.h"
#include "engine/data/scene_file.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/physics/register.h"
#include "engine/register.h"
#include "engine/scene/world.h"
#include "extras/Register.h"
#include "headless_scene.h"

namespace {

void RoomFrame(benchmark::State& state) {
  engine::World world;
  RegisterGameTypes();
  engine::Assets::Get().SetSource(std::make_shared<engine::FolderSource>(GAME_BENCH_CONTENT));
  HeadlessDrawing drawing(world);
  engine::LoadSceneFile(world, "SampleRoom");
  world.StepFrames(2);
  engine::Input& in = engine::Input::Get();
  // Walks in circles round the room's middle: forward held, the view turning a little every frame.
  in.PressKey("w");
  for (auto _ : state) {
    in.MoveMouseBy({4.0f, 0.0f});
    world.Step();
  }
  in.ReleaseKey("w");
  state.counters["ns_per_frame"] = benchmark::Counter(
      double(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["drawn"] = double(drawing.renderer.frameStats().meshDraws);
}
BENCHMARK(RoomFrame);

// A capsule walking to and fro across a floor between two walls, touching a wall at each end.
void CharacterMove(benchmark::State& state) {
  engine::World world;
  engine::RegisterPhysicsTypes();
  auto box = [&](glm::vec3 at, glm::vec3 size) {
    engine::Object* o = world.CreateObject("Box");
    o->transform().SetPosition(at);
    o->AddComponent<engine::BoxCollider>()->size = size;
  };
  box({0, -0.5f, 0}, {20, 1, 20});
  box({3, 1, 0}, {0.2f, 2, 20});
  box({-3, 1, 0}, {0.2f, 2, 20});
  engine::Object* player = world.CreateObject("Player");
  player->transform().SetPosition({0, 1.1f, 0});
  auto* body = player->AddComponent<engine::CharacterBody>();
  body->Move({0, -0.2f, 0});
  float dir = 1;
  for (auto _ : state) {
    if (body->collisionFlags() & engine::kCollisionSides) dir = -dir;
    body->Move({0.06f * dir, -0.04f, 0.0f});
  }
  state.counters["ns_per_move"] = benchmark::Counter(
      double(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["grounded"] = body->isGrounded() ? 1 : 0;
}
BENCHMARK(CharacterMove);

}  // namespace
