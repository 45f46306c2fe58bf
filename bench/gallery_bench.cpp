// Cost of the shooting gallery: one whole headless frame of the shipped gallery with the pistol held
// and firing, with 1, 10 and 50 dummies on the range (each a health and two hit boxes the shots are
// cast against), the same frame with 1, 10 and 50 enemies (sensors, paths, animation and their guns),
// and the particle pass: many particles aged and drawn as camera-facing squares.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/data/asset.h"
#include "engine/data/content.h"
#include "engine/data/scene_file.h"
#include "engine/input/input.h"
#include "engine/register.h"
#include "engine/render/particles.h"
#include "engine/render/scene_components.h"
#include "engine/scene/world.h"
#include "extras/Register.h"
#include "extras/gallery/FPSInputController.h"
#include "extras/gallery/GunController.h"
#include "extras/gallery/Health.h"
#include "extras/gallery/ai/AIAgent.h"
#include "headless_scene.h"

namespace {

void GalleryFrame(benchmark::State& state) {
  engine::World world;
  RegisterGameTypes();
  engine::Assets::Get().SetSource(std::make_shared<engine::FolderSource>(GAME_BENCH_CONTENT));
  HeadlessDrawing drawing(world);
  engine::LoadSceneFile(world, "Gallery");
  world.StepFrames(2);
  // Targets only: the range's enemy and its spawner are timed by EnemiesFrame.
  world.FindObject("EnemySpawner")->SetActive(false);
  for (AIAgent* enemy : world.FindAll<AIAgent>()) world.DestroyImmediate(&enemy->object());
  // The shipped dummies, then copies of the first in rows down the range up to the count asked for;
  // none dies, so every frame has the whole crowd.
  engine::Object* first = world.FindObject("Dummy1");
  const int wanted = int(state.range(0));
  int have = 0;
  for (Health* h : world.FindAll<Health>())
    if (h->object().name.rfind("Dummy", 0) == 0) ++have;
  for (int i = have; i < wanted; ++i) {
    engine::Object* copy = engine::Instantiate(*first);
    copy->transform().SetPosition({-4.0f + float(i % 9), 0.0f, 4.0f + float(i / 9) * 2.5f});
  }
  for (Health* h : world.FindAll<Health>()) h->maxHealth = h->currentHealth = 1e9f;
  for (int i = wanted; i < have; ++i) world.FindObject("Dummy" + std::to_string(i + 1))->SetActive(false);
  auto* gun = world.FindObject("Pistol")->GetComponent<GunController>();
  world.FindObject("Player")->GetComponent<FPSInputController>()->HoldGun(gun);
  world.StepFrames(2);
  engine::Input& in = engine::Input::Get();
  in.PressMouse(0);  // the trigger held throughout: a shot every few frames
  for (auto _ : state) {
    in.MoveMouseBy({2.0f, 0.0f});
    world.Step();
  }
  in.ReleaseMouse(0);
  state.counters["ns_per_frame"] = benchmark::Counter(
      double(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["targets"] = double(world.FindAll<Health>().size() - 1);
  state.counters["shots"] = double(gun->weaponRecoil()->shotCount());
}
BENCHMARK(GalleryFrame)->Arg(1)->Arg(10)->Arg(50);

// Enemies spread over the range, the player standing where some see and shoot at them and the rest
// chase; nobody dies, so every frame has the whole crowd at work.
void EnemiesFrame(benchmark::State& state) {
  engine::World world;
  RegisterGameTypes();
  engine::Assets::Get().SetSource(std::make_shared<engine::FolderSource>(GAME_BENCH_CONTENT));
  HeadlessDrawing drawing(world);
  engine::LoadSceneFile(world, "Gallery");
  world.StepFrames(2);
  engine::Object* player = world.FindObject("Player");
  auto* enemyTemplate = engine::Assets::Get().Load<engine::Template>("world/gallery/Enemy");
  const int wanted = int(state.range(0));
  for (int i = int(world.FindAll<AIAgent>().size()); i < wanted; ++i) {
    engine::Object* e = engine::Instantiate(*enemyTemplate);
    e->transform().SetPosition({-4.0f + float(i % 9), 0.0f, 6.0f + float(i / 9) * 2.0f});
    e->transform().SetRotation(glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 1, 0)));
    e->GetComponent<AIAgent>()->target = engine::Ref<engine::Object>(player);
  }
  for (Health* h : world.FindAll<Health>()) h->maxHealth = h->currentHealth = 1e9f;
  player->transform().SetPosition({0.0f, 0.02f, 2.0f});
  world.StepFrames(60);
  for (auto _ : state) world.Step();
  state.counters["ns_per_frame"] = benchmark::Counter(
      double(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["enemies"] = double(world.FindAll<AIAgent>().size());
}
BENCHMARK(EnemiesFrame)->Arg(1)->Arg(10)->Arg(50);

// Emitters kept full by their rate, in front of one camera: ageing, emission and the drawing pass.
void ParticlePass(benchmark::State& state) {
  engine::World world;
  engine::RegisterEngineTypes();
  HeadlessDrawing drawing(world);
  world.CreateObject("Eye")->AddComponent<engine::Camera>();
  const int systems = 20, each = int(state.range(0)) / systems;
  for (int i = 0; i < systems; ++i) {
    engine::Object* o = world.CreateObject("Sparks");
    o->transform().localPosition = {float(i % 5) - 2.0f, float(i / 5) - 2.0f, 10.0f};
    auto* p = o->AddComponent<engine::ParticleSystem>();
    p->loop = true;
    p->maxParticles = each;
    p->startLifetime = 1.0f;
    p->rateOverTime = float(each);
    p->burstCount = each;
    p->gravityModifier = 0.5f;
    p->simulationSpace = i % 2 ? engine::ParticleSpace::World : engine::ParticleSpace::Local;
    p->Play();
  }
  world.StepFrames(10);
  for (auto _ : state) world.Step();
  state.counters["ns_per_frame"] = benchmark::Counter(
      double(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.counters["particles"] = double(drawing.renderer.frameStats().particles);
}
BENCHMARK(ParticlePass)->Arg(2000)->Arg(20000);

}  // namespace
