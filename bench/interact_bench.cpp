// Interaction costs: the look ray and its tip each frame in a room of 1,000 interactive objects, and
// the contact dispatcher turning 1,000 touching pairs into enter and stay calls.
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/physics/contacts.h"
#include "engine/physics/physics.h"
#include "engine/physics/register.h"
#include "engine/register.h"
#include "engine/render/scene_components.h"
#include "engine/scene/world.h"
#include "world/input/InputManager.h"
#include "world/input/Register.h"
#include "world/interactive/InteractiveManager.h"
#include "world/interactive/InteractiveMouseRay.h"
#include "world/interactive/InteractiveObject.h"
#include "world/interactive/Register.h"

using namespace engine;

namespace {

// Both benchmarks build their own World and leave set-up outside the timed loop. The first times
// whole World steps, so the look ray and the tips run as part of a frame. The second hands a fixed
// list of hand-made pairs straight to a ContactDispatcher and never steps its world.
void BM_LookRayAndTips(benchmark::State& state) {
  World w;
  RegisterEngineTypes();
  RegisterPhysicsTypes();
  RegisterInputTypes();
  RegisterInteractiveTypes();
  w.CreateScene("Room");
  InputManager::Instance();
  Object* eye = w.CreateObject("Eye");
  eye->tag = "MainCamera";
  eye->AddComponent<Camera>();
  eye->AddComponent<InteractiveMouseRay>();
  int tips = 0;
  InteractiveManager::Instance()->OnTips.Add([&tips](const InteractiveTips&) { ++tips; });
  // A wall of 1,000 usable things in front of the eye, one of them under its gaze.
  for (int i = 0; i < 1000; ++i) {
    Object* o = w.CreateObject("Thing");
    // 40 columns by 25 rows, one unit apart, in the plane z = 6; i = 500 gives x = 20 - 20 and y =
    // 12 - 12, straight ahead at yaw 0.
    o->transform().SetPosition({float(i % 40) - 20.0f, float(i / 40) - 12.0f, 6.0f});
    o->transform().localScale = glm::vec3(0.8f);
    o->AddComponent<BoxCollider>();
    auto* io = o->AddComponent<InteractiveObject>();
    io->generalConfig.interactiveDistance = 10;
    io->generalConfig.HighlightConfig().activeTips = InteractiveTips("看看");
  }
  w.StepFrames(3);
  float yaw = 0;
  for (auto _ : state) {
    // The gaze wanders over the wall, so the hovered object changes.
    yaw += 0.37f;
    // Whole degrees from -30 to 29, so a heading lasts two or three frames: yaw 0.37 and 0.74 both
    // give -30, 1.11 gives -29.
    eye->transform().SetEulerAngles({0, float(int(yaw) % 60) - 30.0f, 0});
    w.Step();
  }
  state.counters["ns_per_frame"] = benchmark::Counter(
      double(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  // Includes tips raised in the three warm-up frames, as the handler was added before them.
  state.counters["tips"] = tips;
  state.SetLabel("one frame with 1000 interactive objects");
}
BENCHMARK(BM_LookRayAndTips)->Unit(benchmark::kMicrosecond);

void BM_DispatchThousandPairs(benchmark::State& state) {
  World w;
  RegisterPhysicsTypes();
  std::vector<Object*> objects;
  for (int i = 0; i < 2000; ++i) {
    Object* o = w.CreateObject("C");
    o->transform().SetPosition({float(i) * 3.0f, 0, 0});
    o->AddComponent<BoxCollider>()->isTrigger = true;
    objects.push_back(o);
  }
  std::vector<ContactPair> pairs;
  for (int i = 0; i < 1000; ++i) {
    ContactPair p;
    // Pair i takes objects 2i and 2i + 1, up to 1998 and 1999, so no collider is in two pairs.
    p.a = Ref<Collider>(objects[size_t(2 * i)]->GetComponent<Collider>());
    p.b = Ref<Collider>(objects[size_t(2 * i + 1)]->GetComponent<Collider>());
    p.rawA = p.a.get(), p.rawB = p.b.get(), p.trigger = true;
    pairs.push_back(p);
  }
  ContactDispatcher d;
  size_t calls = 0;
  auto count = [&calls](const ContactPair&, ContactPhase) { ++calls; };
  // The dispatcher outlives the iterations and gets the same list each time, so only the first
  // step sees new pairs.
  for (auto _ : state) d.Step(pairs, count);
  // The 1000.0 must match the number of pairs built above.
  state.counters["ns_per_pair"] = benchmark::Counter(
      double(state.iterations()) * 1000.0, benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.SetLabel("1000 pairs staying, one step");
  benchmark::DoNotOptimize(calls);
}
BENCHMARK(BM_DispatchThousandPairs)->Unit(benchmark::kMicrosecond);

}  // namespace
