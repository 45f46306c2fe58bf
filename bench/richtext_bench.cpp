// Costs of the story text and the interface: a 1,000-character Chinese label's mesh, one frame of wave and
// jitter over it, and one layout plus a routed press on a canvas of 500 elements.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/input/input.h"
#include "engine/register.h"
#include "engine/scene/world.h"
#include "engine/text/font.h"
#include "engine/text/label.h"
#include "engine/text/utf8.h"
#include "engine/ui/canvas.h"
#include "engine/ui/event_system.h"
#include "engine/ui/graphic.h"
#include "engine/ui/layout.h"
#include "engine/ui/register.h"
#include "engine/ui/selectable.h"
#include "story/richtext/GLR_Parser.h"
#include "story/richtext/GlyphraAnimator.h"
#include "story/richtext/Register.h"

namespace {

// `count` code points of Chinese prose.
std::u32string Chinese(size_t count) {
  const std::u32string source =
      U"夜色渐深，街道上只剩下零星的灯光。他沿着河岸慢慢走着，心里反复回想着那封信里的每一个字。"
      U"风从水面吹来，带着潮湿的凉意，远处传来钟声，一下又一下，仿佛在提醒他时间已经不多了。";
  std::u32string text;
  while (text.size() < count) text += source;
  text.resize(count);
  return text;
}

void PerCharacter(benchmark::State& state, int chars) {
  state.counters["chars"] = chars;
  state.counters["ns_per_char"] = benchmark::Counter(
      double(chars) * double(state.iterations()), benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Layout of every glyph into quads (glyphs already rasterised), as each animated frame pays it.
void BM_ChineseLabelMesh1000(benchmark::State& state) {
  auto font = engine::Font::Load(engine::kUiFontPath);
  if (!font) {
    state.SkipWithError("font missing");
    return;
  }
  engine::TextLabel label;
  label.SetFont(font);
  label.SetFontSize(36.0f);
  label.SetSize(1200.0f, 2000.0f);
  label.SetText(engine::EncodeUtf8(Chinese(1000)));
  label.ForceMeshUpdate();
  for (auto _ : state) {
    label.ForceMeshUpdate();
    benchmark::DoNotOptimize(label.textInfo().meshInfo[0].vertices.data());
  }
  PerCharacter(state, label.textInfo().characterCount);
}
BENCHMARK(BM_ChineseLabelMesh1000);

// One main-phase frame of the animator: regenerate the mesh, wave over the first half, jitter over the
// second.
void BM_WaveAndJitterFrame1000(benchmark::State& state) {
  engine::World world;
  engine::RegisterEngineTypes();
  engine::RegisterUiTypes();
  RegisterRichTextTypes();
  if (!engine::UiFont()) {
    state.SkipWithError("font missing");
    return;
  }
  engine::Object* o = world.CreateObject("Story");
  o->AddComponent<engine::RectTransform>()->SetSizeDelta({1200.0f, 2000.0f});
  auto* text = o->AddComponent<engine::Text>();
  o->AddComponent<GLR_Parser>();
  auto* animator = o->AddComponent<GlyphraAnimator>();
  animator->SetEnableTypewriterEffect(false);
  const std::u32string body = Chinese(1000);
  animator->DisplaySentence("<wave:5,0,-5,1,0,.01>" + engine::EncodeUtf8(body.substr(0, 500)) +
                            "</wave><jitter:1,3,2,1,0,0>" + engine::EncodeUtf8(body.substr(500)) +
                            "</jitter>");
  for (auto _ : state) {
    animator->Update();
    benchmark::DoNotOptimize(text->label().drawMeshes().data());
  }
  PerCharacter(state, text->label().textInfo().characterCount);
}
BENCHMARK(BM_WaveAndJitterFrame1000);

// A canvas of 500 elements: 50 rows of a button and nine images in vertical and horizontal layout
// groups. One iteration lays it out and routes a press and release to a button.
void BM_CanvasLayoutAndPress500(benchmark::State& state) {
  engine::World world;
  engine::RegisterEngineTypes();
  engine::RegisterUiTypes();
  engine::Screen::Get().SetSize(1920, 1080);
  engine::Object* root = world.CreateObject("Canvas");
  root->AddComponent<engine::RectTransform>();
  root->AddComponent<engine::Canvas>();
  root->AddComponent<engine::CanvasScaler>()->referenceResolution = {1920, 1080};
  engine::Object* list = world.CreateObject("List", root);
  auto* listRect = list->AddComponent<engine::RectTransform>();
  listRect->SetAnchorMin({0, 0});
  listRect->SetAnchorMax({1, 1});
  listRect->SetSizeDelta({0, 0});
  list->AddComponent<engine::VerticalLayoutGroup>();
  int elements = 2;
  int clicks = 0;
  for (int r = 0; r < 50; ++r) {
    engine::Object* row = world.CreateObject("Row", list);
    row->AddComponent<engine::RectTransform>()->SetSizeDelta({1900, 20});
    auto* h = row->AddComponent<engine::HorizontalLayoutGroup>();
    h->spacing = 2;
    ++elements;
    for (int c = 0; c < 9; ++c) {
      engine::Object* cell = world.CreateObject("Cell", row);
      cell->AddComponent<engine::RectTransform>()->SetSizeDelta({150, 20});
      cell->AddComponent<engine::UiImage>();
      if (c == 0) cell->AddComponent<engine::Button>()->onClick.Add([&clicks] { ++clicks; });
      ++elements;
    }
  }
  engine::EventSystem& es = engine::EventSystem::Get();
  es.UpdateLayout();
  const glm::vec2 at = es.RaycastTop({75, 1075}) ? glm::vec2(75, 1075) : glm::vec2(960, 540);
  for (auto _ : state) {
    es.UpdateLayout(true);  // laid out whether or not anything changed: the pass is what is timed
    es.PointerDown(-1, at);
    es.PointerUp(-1, at);
  }
  if (clicks == 0) state.SkipWithError("the press reached no button");
  state.counters["elements"] = elements;
  state.counters["ns_per_element"] =
      benchmark::Counter(double(elements) * double(state.iterations()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_CanvasLayoutAndPress500);

}  // namespace
