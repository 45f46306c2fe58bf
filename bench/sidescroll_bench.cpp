// Side-scroller costs: a frame of a level with 500 2D bodies tumbling on platforms (physics step,
// contacts and write-back), and the sprite pass of 10,000 sprites from one sheet, headless.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/input/input.h"
#include "engine/physics2d/physics2d.h"
#include "engine/register.h"
#include "engine/render/null_renderer.h"
#include "engine/render/scene_pass.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/system.h"
#include "engine/scene/world.h"

using namespace engine;

namespace {

void BM_SideScrollerFrame(benchmark::State& state) {
  World w;
  RegisterEngineTypes();
  w.fixedFrameDelta = 0.02;  // one physics step a frame
  // A floor, steps of platforms, and 500 boxes and balls dropped over them, kept moving by a push.
  Object* floor = w.CreateObject("Floor");
  floor->transform().SetPosition({0, -0.5f, 0});
  floor->AddComponent<BoxCollider2D>()->size = {120, 1};
  for (int i = 0; i < 12; ++i) {
    Object* p = w.CreateObject("Platform");
    p->transform().SetPosition({float(i) * 10 - 55, 3.0f + float(i % 3) * 2.0f, 0});
    auto* edge = p->AddComponent<EdgeCollider2D>();
    edge->points = {{-3, 0}, {0, 0.3f}, {3, 0}};
  }
  std::vector<Rigidbody2D*> bodies;
  for (int i = 0; i < 500; ++i) {
    Object* o = w.CreateObject("Body");
    o->transform().SetPosition({float(i % 50) * 2.2f - 55, 2.0f + float(i / 50) * 1.5f, 0});
    if (i % 2)
      o->AddComponent<BoxCollider2D>()->size = {0.8f, 0.8f};
    else
      o->AddComponent<CircleCollider2D>()->radius = 0.4f;
    bodies.push_back(o->AddComponent<Rigidbody2D>());
  }
  w.StepFrames(100);
  int frame = 0;
  for (auto _ : state) {
    // Every second a push upward keeps the pile awake and colliding, as play would.
    if (++frame % 50 == 0)
      for (Rigidbody2D* b : bodies) b->AddForce({0.0f, 4.0f}, ForceMode2D::Impulse);
    w.Step();
  }
  state.counters["ns_per_frame"] = benchmark::Counter(
      double(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.SetLabel("500 bodies on 13 platforms");
}
BENCHMARK(BM_SideScrollerFrame)->Unit(benchmark::kMicrosecond);

void BM_SpritePass(benchmark::State& state) {
  World w;
  RegisterEngineTypes();
  Screen::Get().SetSize(1280, 720);
  NullRenderer renderer{{1280, 720}};
  renderer.recordDraws = false;
  ScenePass pass{renderer};
  RenderSystem render{renderer, nullptr};
  render.AddDrawer([&](Renderer&) { pass.Draw(); });
  w.AddSystem(&render);
  Object* cam = w.CreateObject("Camera");
  cam->transform().localPosition = {0, 0, -10};
  auto* c = cam->AddComponent<Camera>();
  c->orthographic = true;
  c->orthographicSize = 30;
  Texture2D* picture = Texture2D::Create(TransparentImage(256, 256), "Sheet");
  auto sheet = std::make_unique<SpriteSheet>();
  sheet->texture = Ref<Texture2D>(picture);
  sheet->cellSize = {32, 32};
  for (int i = 0; i < 10000; ++i) {
    Object* o = w.CreateObject("Sprite");
    o->transform().localPosition = {float(i % 100) * 1.0f - 50, float(i / 100) * 0.6f - 30, 0};
    auto* s = o->AddComponent<SpriteRenderer>();
    s->sheet = Ref<SpriteSheet>(sheet.get());
    s->frame = i % 64;
    s->sortingOrder = i % 4;
  }
  w.Step();
  for (auto _ : state) w.Step();
  state.counters["sprites"] = renderer.frameStats().sprites;
  state.counters["batches"] = renderer.frameStats().batches;
  state.counters["ns_per_frame"] = benchmark::Counter(
      double(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
  state.SetLabel("10000 sprites, one sheet, 4 sorting orders");
}
BENCHMARK(BM_SpritePass)->Unit(benchmark::kMicrosecond);

}  // namespace
