// Cost of the engine's per-frame work: behaviours' frame hooks, routines, bus fires, multicast subscriptions.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/routine/scheduler.h"
#include "engine/scene/world.h"
#include "framework/Register.h"
#include "framework/event/EventComponent.h"

namespace {

// Serves two benchmarks with one counter: Update is the frame hook being timed, Loop the routine.
class Ticker final : public engine::Behaviour {
  ENGINE_TYPE(Ticker, engine::Behaviour)
 public:
  int ticks = 0;
  void Update() override { ++ticks; }
  // Never returns; each resume adds one tick and suspends again until the next frame.
  engine::Routine Loop() {
    for (;;) {
      co_await engine::NextFrame();
      ++ticks;
    }
  }
};

void FrameWithBehaviours(benchmark::State& state) {
  engine::World world;
  const int n = int(state.range(0));
  for (int i = 0; i < n; ++i) world.CreateObject("t")->AddComponent<Ticker>();
  // One step outside the timed loop, so work done only in the first frame is not measured.
  world.Step();
  for (auto _ : state) world.Step();
  // kIsRate divides the count by the elapsed time and kInvert flips the result, giving seconds per
  // behaviour: 1000 behaviours over 5000 iterations in 0.1 s is 20e-9, shown as 20n.
  state.counters["ns_per_behaviour"] = benchmark::Counter(
      double(n) * double(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(FrameWithBehaviours)->Arg(1000)->Arg(10000);

void ResumeRoutines(benchmark::State& state) {
  engine::World world;
  const int n = 10000;
  for (int i = 0; i < n; ++i) {
    auto* t = world.CreateObject("t")->AddComponent<Ticker>();
    t->SetEnabled(false);  // only the routines cost
    t->StartRoutine(t->Loop());
  }
  for (auto _ : state) world.Step();
  state.counters["ns_per_routine"] = benchmark::Counter(
      double(n) * double(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(ResumeRoutines);

struct Handler {
  int calls = 0;
  void On(EventArgs&) { ++calls; }
};

void BusFire(benchmark::State& state) {
  engine::World world;
  RegisterFrameworkTypes();
  auto* bus = world.CreateObject("bus")->AddComponent<EventComponent>();
  // Sized once and never grown, so the handler addresses given to the bus stay valid.
  std::vector<Handler> handlers(size_t(state.range(0)));
  for (auto& h : handlers) bus->Subscription<GameStartEventArgs>({&h, &Handler::On});
  GameStartEventArgs args;
  for (auto _ : state) bus->Fire<GameStartEventArgs>(args);
  // Counts fires, not handler calls, so with 100 handlers the figure covers all 100 calls.
  state.counters["ns_per_fire"] = benchmark::Counter(
      double(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BusFire)->Arg(1)->Arg(100);

// Subscribing `n` handlers to one multicast, firing it once, then unsubscribing them in subscription order.
void MulticastSubscribe(benchmark::State& state) {
  const size_t n = size_t(state.range(0));
  std::vector<Handler> handlers(n);
  GameStartEventArgs args;
  for (auto _ : state) {
    // Built inside the loop, so every iteration starts from an empty list, and creating and
    // destroying it is timed too.
    engine::Multicast<EventArgs&> list;
    for (auto& h : handlers) list.Add({&h, &Handler::On});
    list(args);
    for (auto& h : handlers) list.Remove({&h, &Handler::On});
    benchmark::DoNotOptimize(list.size());
  }
  // Adding, one call and removing together count as one subscription. A figure that climbs from
  // 1000 to 10000 handlers means the cost grows faster than their number.
  state.counters["ns_per_subscription"] = benchmark::Counter(
      double(n) * double(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(MulticastSubscribe)->Arg(1000)->Arg(10000)->Unit(benchmark::kMillisecond);

// Destroying `n` sibling objects in one frame, first to last, with the flush at the end of the frame.
void DestroySiblings(benchmark::State& state) {
  const int n = int(state.range(0));
  for (auto _ : state) {
    state.PauseTiming();
    // Each iteration needs a fresh world, since the timed part uses up the children. It lives on
    // the heap so that it can be torn down while the clock is paused.
    auto world = std::make_unique<engine::World>();
    engine::Object* parent = world->CreateObject("parent");
    std::vector<engine::Object*> kids;
    kids.reserve(size_t(n));
    for (int i = 0; i < n; ++i) kids.push_back(world->CreateObject("k", parent));
    // Lets the new objects go through a frame before timing, which leaves the Destroy calls and
    // the step after them as the measured work.
    world->Step();
    state.ResumeTiming();
    for (engine::Object* k : kids) world->Destroy(k);
    world->Step();
    state.PauseTiming();
    // Has to come before the reset, because parent belongs to the world destroyed there.
    benchmark::DoNotOptimize(parent->children().size());
    world.reset();
    // Timing must be running again when the iteration ends, to match the pause at the top of the
    // next one.
    state.ResumeTiming();
  }
  state.counters["ns_per_destroy"] = benchmark::Counter(
      double(n) * double(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(DestroySiblings)->Arg(1000)->Arg(10000)->Arg(50000)->Unit(benchmark::kMillisecond);

}  // namespace
