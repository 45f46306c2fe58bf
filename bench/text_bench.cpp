// Text costs: the layout of a story-sized Chinese paragraph in a rich-text label (time per iteration = one
// layout), and reading a word filter's lists.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/data/asset.h"
#include "engine/scene/world.h"
#include "engine/text/font.h"
#include "engine/text/label.h"
#include "engine/text/utf8.h"
#include "interface/widgets/SensitiveWordChecker.h"

namespace {

constexpr const char* kFontPath = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

// 200 code points of Chinese prose with punctuation and a few tags.
std::string Paragraph() {
  const std::u32string source =
      U"夜色渐深，街道上只剩下零星的灯光。他沿着河岸慢慢走着，心里反复回想着那封信里的每一个字。"
      U"风从水面吹来，带着潮湿的凉意，远处传来钟声，一下又一下，仿佛在提醒他时间已经不多了。"
      U"他停下脚步，望向对岸那座熟悉的旧楼，窗口依然亮着，像是有人一直在等待。";
  std::u32string text;
  while (text.size() < 200) text += source;
  text.resize(200);
  std::string utf8 = "<color=#E0D8C0>" + engine::EncodeUtf8(text.substr(0, 60)) + "<b>" +
                     engine::EncodeUtf8(text.substr(60, 20)) + "</b>" + engine::EncodeUtf8(text.substr(80)) +
                     "</color>";
  return utf8;
}

void Setup(engine::TextLabel& label, const std::shared_ptr<engine::Font>& font) {
  label.SetFont(font);
  label.SetFontSize(36.0f);
  label.SetSize(900.0f, 400.0f);
  label.SetText(Paragraph());
}

// Layout only (parse and glyphs cached): what the animator pays when it regenerates the mesh each frame.
void BM_TextLayoutChineseParagraph(benchmark::State& state) {
  auto font = engine::Font::Load(kFontPath);
  if (!font) {
    state.SkipWithError("font missing");
    return;
  }
  engine::TextLabel label;
  Setup(label, font);
  label.ForceMeshUpdate();
  for (auto _ : state) {
    label.ForceMeshUpdate();
    benchmark::DoNotOptimize(label.textInfo().meshInfo[0].vertices.data());
  }
  const int chars = label.textInfo().characterCount;
  state.counters["chars"] = chars;
  state.counters["per_char"] = benchmark::Counter(double(chars) * double(state.iterations()),
                                                  benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_TextLayoutChineseParagraph);

// A new text every time: tag parse, glyph lookup and layout (glyphs already in the atlas).
void BM_TextSetTextAndLayoutChineseParagraph(benchmark::State& state) {
  auto font = engine::Font::Load(kFontPath);
  if (!font) {
    state.SkipWithError("font missing");
    return;
  }
  engine::TextLabel label;
  Setup(label, font);
  const std::string texts[2] = {Paragraph(), Paragraph() + " "};
  label.ForceMeshUpdate();
  size_t k = 0;
  for (auto _ : state) {
    label.SetText(texts[k++ & 1]);
    label.ForceMeshUpdate();
    benchmark::DoNotOptimize(label.textInfo().meshInfo[0].vertices.data());
  }
}
BENCHMARK(BM_TextSetTextAndLayoutChineseParagraph);

// A word filter made on a name field: `n` listed words, one in ten a repeat, read into the filter's list
// (paid every time a form with the field opens).
void BM_MakeWordFilter(benchmark::State& state) {
  engine::World world;
  engine::TextAsset list;
  for (int64_t i = 0; i < state.range(0); ++i)
    list.text += "词" + std::to_string(i % 10 == 9 ? i / 2 : i) + "\n";
  engine::Object* field = world.CreateObject("Name");
  field->SetActive(false);
  for (auto _ : state) {
    auto* checker = field->AddComponent<SensitiveWordChecker>();
    checker->sensitiveWords = {engine::Ref<engine::TextAsset>(&list)};
    field->SetActive(true);  // its Awake reads the list
    benchmark::DoNotOptimize(checker->words.size());
    state.PauseTiming();
    field->SetActive(false);
    world.DestroyImmediate(checker);
    state.ResumeTiming();
  }
  state.counters["ns_per_word"] =
      benchmark::Counter(double(state.range(0)) * double(state.iterations()),
                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_MakeWordFilter)->Arg(3000)->Arg(30000)->Unit(benchmark::kMillisecond);

}  // namespace
