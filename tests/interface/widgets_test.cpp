// Tweens, help pages, slider labels, the distance scale, the word filter, vibration and the drag helpers.
#include "engine/ui/widgets.h"

#include <cmath>
#include <cstdlib>
#include <memory>

#include "common/test_paths.h"
#include "engine/core/log.h"
#include "engine/core/report.h"
#include "engine/data/asset.h"
#include "engine/data/content.h"
#include "engine/platform/platform.h"
#include "engine/ui/selectable.h"
#include "framework/setting/Vibration.h"
#include "interface/widgets/DistanceScaleUI.h"
#include "interface/widgets/DragableUI.h"
#include "interface/widgets/HelpPanel.h"
#include "interface/widgets/SensitiveWordChecker.h"
#include "interface/widgets/SliderText.h"
#include "interface/widgets/UIEffectTween.h"
#include "widgets_test_util.h"

namespace widgettest {
namespace {

// Counts its completions, as a notice or a label deriving from the tween base would.
class Tweener final : public UIEffectTween {
  ENGINE_TYPE(Tweener, UIEffectTween)
 public:
  // Separate counters tell the callbacks apart, so a test can see that a replaced tween stayed
  // silent while its successor reported.
  int posDone = 0, fadeDone = 0, anchoredDone = 0, firstDone = 0;
  void OnPos() { ++posDone; }
  void OnFirst() { ++firstDone; }
  void OnFade() { ++fadeDone; }
  void OnAnchored() { ++anchoredDone; }
};

class EffectTweenTest : public InterfaceWidgetTest {
 protected:
  void SetUp() override {
    // The base set-up has to come first: Box with a null parent falls back to the canvas, which is
    // still null until the base has made it.
    InterfaceWidgetTest::SetUp();
    tween = Box("Notice", nullptr, {100, 40})->object().AddComponent<Tweener>();
  }
  Tweener* tween = nullptr;
};

// Box gives the object nothing but a rectangle, so a CanvasGroup found here came with the tweener
// itself.
TEST_F(EffectTweenTest, AddsAGroupOpacityWhenThereIsNone) {
  ASSERT_NE(tween->canvasGroup(), nullptr);
  EXPECT_EQ(tween->object().GetComponent<engine::CanvasGroup>(), tween->canvasGroup());
  EXPECT_NE(tween->rectTransform(), nullptr);
}

TEST_F(EffectTweenTest, FadeSnapsToTheTargetAndCallsBackOnce) {
  tween->TweenToFade(0.0f, 10.0f, {tween, &Tweener::OnFade});
  world.StepFrames(60);
  // The comparison with zero is exact, so a fade that merely comes close would fail. The count of
  // one also shows that frames left over after the end do not call back again.
  EXPECT_EQ(tween->canvasGroup()->alpha, 0.0f);
  EXPECT_EQ(tween->fadeDone, 1);
}

// Position and opacity have to run independently: a second position tween drops the first along
// with its callback, yet the fade started in between carries on.
TEST_F(EffectTweenTest, NewPositionTweenReplacesTheOldWhileAFadeRunsAlongside) {
  const glm::vec3 start = tween->transform().position();
  tween->TweenToPos(start + glm::vec3(300, 0, 0), 5.0f, {tween, &Tweener::OnFirst});
  tween->TweenToFade(0.0f, 2.0f, {tween, &Tweener::OnFade});
  world.StepFrames(5);
  // The new target lies on the other axis, down instead of right, so any leftover pull towards the
  // first target would show in the exact comparison below.
  const glm::vec3 target = start + glm::vec3(0, -200, 0);
  tween->TweenToPos(target, 5.0f, {tween, &Tweener::OnPos});
  world.StepFrames(5);
  EXPECT_GT(tween->canvasGroup()->alpha, 0.1f);  // still fading
  EXPECT_LT(tween->canvasGroup()->alpha, 1.0f);
  world.StepFrames(200);
  EXPECT_EQ(tween->transform().position(), target);
  // After 200 further frames the first callback still has not run, neither at the moment of
  // replacement nor later on.
  EXPECT_EQ(tween->firstDone, 0);
  EXPECT_EQ(tween->posDone, 1);
  EXPECT_EQ(tween->fadeDone, 1);
}

TEST_F(EffectTweenTest, AnchoredTweenEndsExactlyAtItsTarget) {
  tween->TweenToAnchoredPos({40, -25}, 8.0f, {tween, &Tweener::OnAnchored});
  world.StepFrames(120);
  // The box starts at (0, 0), so both axes have to move and both have to land on the target
  // without a remainder.
  EXPECT_EQ(tween->rectTransform()->anchoredPosition(), glm::vec2(40, -25));
  EXPECT_EQ(tween->anchoredDone, 1);
}

TEST_F(EffectTweenTest, TweensStandStillWhileTheGameIsPaused) {
  world.Step();
  // Frames keep stepping at a time scale of zero, so this separates tweens driven by scaled time
  // from tweens that advance a fixed amount per frame.
  world.time.timeScale = 0.0f;
  tween->TweenToAnchoredPos({100, 0}, 8.0f, {tween, &Tweener::OnAnchored});
  tween->TweenToFade(0.0f, 8.0f, {tween, &Tweener::OnFade});
  // Both values are read after the tweens have started, so the comparison covers just the 60
  // paused frames.
  const glm::vec2 at = tween->rectTransform()->anchoredPosition();
  const float alpha = tween->canvasGroup()->alpha;
  world.StepFrames(60);
  EXPECT_EQ(tween->rectTransform()->anchoredPosition(), at);
  EXPECT_EQ(tween->canvasGroup()->alpha, alpha);
  EXPECT_EQ(tween->anchoredDone + tween->fadeDone, 0);
  // Nothing is started again here: the same two tweens must survive the pause and finish once time
  // runs.
  world.time.timeScale = 1.0f;
  world.StepFrames(120);
  EXPECT_EQ(tween->anchoredDone, 1);
  EXPECT_EQ(tween->fadeDone, 1);
}

TEST_F(InterfaceWidgetTest, HelpPanelCyclesThroughItsPages) {
  engine::Object* o = world.CreateObject("Help", canvas);
  // The object stays inactive until its pages are listed, so whatever the panel does on activation
  // finds all three of them.
  o->SetActive(false);
  auto* help = o->AddComponent<HelpPanel>();
  std::vector<engine::Object*> pages;
  for (int i = 0; i < 3; ++i) {
    engine::RectTransform* p = Box("Page" + std::to_string(i), o, {10, 10});
    pages.push_back(&p->object());
    help->panels.push_back(engine::Ref<engine::RectTransform>(p));
  }
  o->SetActive(true);
  // Writes one digit per page in list order, so "010" means that the second page alone is active.
  const auto shown = [&] {
    std::string s;
    for (auto* p : pages) s += p->activeSelf() ? "1" : "0";
    return s;
  };
  EXPECT_EQ(shown(), "000");
  std::vector<std::string> seen;
  // Four calls on three pages make the last one wrap round to the first. The first call shows page
  // 0, so the cycle does not skip it.
  for (int i = 0; i < 4; ++i) {
    help->ShowHelpPanel();
    seen.push_back(shown());
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"100", "010", "001", "100"}));
}

TEST_F(InterfaceWidgetTest, HelpPanelWithoutPagesDoesNothing) {
  auto* help = world.CreateObject("Help", canvas)->AddComponent<HelpPanel>();
  // The capture has to exist before the call whose message it should hold.
  engine::LogCapture log;
  help->ShowHelpPanel();
  EXPECT_EQ(help->index, 0);
  EXPECT_TRUE(log.Contains("no pages"));
}

TEST(DefaultNumberTextTest, WritesTheShortestTextWithoutLocale) {
  // Whole numbers carry no decimal point, 0.1f must not reveal its binary rounding, and very small
  // or large values switch to a capital E with a signed exponent of at least two digits. 12345678
  // needs all eight digits to identify the float.
  const std::vector<std::pair<float, std::string>> cases = {{0.0f, "0"},
                                                            {42.5f, "42.5"},
                                                            {100.0f, "100"},
                                                            {-2.5f, "-2.5"},
                                                            {0.1f, "0.1"},
                                                            {1e-6f, "1E-06"},
                                                            {12345678.0f, "1.2345678E+07"},
                                                            {3.0f, "3"}};
  for (const auto& [v, s] : cases) EXPECT_EQ(DefaultNumberText(v), s) << v;
}

TEST_F(InterfaceWidgetTest, SliderTextShowsValueOverMaximum) {
  engine::RectTransform* rt = Box("Volume", nullptr, {200, 20});
  auto* slider = rt->object().AddComponent<engine::Slider>();
  // The maximum is set before the value, so 42.5 lies inside the range and is also what the label
  // shows after the slash.
  slider->SetMaxValue(100.0f);
  auto* label = Box("VolumeText", nullptr, {200, 40})->object().AddComponent<engine::Text>();
  engine::Object* o = world.CreateObject("SliderText", canvas);
  o->SetActive(false);
  auto* st = o->AddComponent<SliderText>();
  st->slider = slider;
  st->glrText = label;
  o->SetActive(true);
  slider->SetValue(42.5f);
  EXPECT_EQ(label->text(), "42.5/100");
  world.Destroy(o);
  world.Step();
  // The text component is gone by now, so moving the slider must leave the label alone; a listener
  // left behind would write "10/100".
  slider->SetValue(10.0f);
  EXPECT_EQ(label->text(), "42.5/100");
}

// Squared distance over the starting size ((100 + 100) / 2), clamped to [0.3, 1].
TEST_F(InterfaceWidgetTest, DistanceScaleStaysBetweenItsLimits) {
  engine::RectTransform* target = Box("Target", nullptr, {10, 10});
  engine::RectTransform* badge = Box("Badge", nullptr, {100, 100});
  badge->object().SetActive(false);
  // The uneven starting scale, set before activation, shows that the factor multiplies the
  // original scale on each axis instead of replacing it.
  badge->transform().localScale = glm::vec3(2, 2, 1);
  auto* scale = badge->object().AddComponent<DistanceScaleUI>();
  scale->target = target;
  badge->object().SetActive(true);
  // The starting size is 100, so distance 8 gives 64 / 100 = 0.64, while 5 gives 0.25 and is
  // raised to 0.3. Distance 10 reaches 1 exactly, and 50 would give 25 but is held at 1.
  const std::vector<std::pair<float, float>> cases = {{0, 0.3f},  {5, 0.3f},  {8, 0.64f},
                                                      {9, 0.81f}, {10, 1.0f}, {50, 1.0f}};
  for (const auto& [d, s] : cases) {
    target->transform().SetPosition(badge->transform().position() + glm::vec3(d, 0, 0));
    world.Step();
    // The expected value is always taken from the starting scale, 2 * 0.64 = 1.28 at distance 8. A
    // factor applied to the previous frame's scale would drift from case to case.
    EXPECT_NEAR(badge->transform().localScale.x, 2.0f * s, 1e-4) << d;
    EXPECT_NEAR(badge->transform().localScale.z, s, 1e-4) << d;
  }
}

class WordFilterTest : public InterfaceWidgetTest {
 protected:
  void SetUp() override {
    InterfaceWidgetTest::SetUp();
    lf = std::make_unique<engine::TextAsset>();
    // The two lists differ in their line endings, both end in a newline, and they share one word,
    // so reading them exercises trimming, empty pieces and duplicates together.
    lf->text = "笨蛋\n白痴\n";
    crlf = std::make_unique<engine::TextAsset>();
    crlf->text = "idiot\r\nfool\r\n笨蛋\r\n";
    engine::RectTransform* rt = Box("Name", nullptr, {300, 40});
    rt->object().SetActive(false);
    rt->object().AddComponent<engine::UiImage>();
    field = rt->object().AddComponent<engine::InputField>();
    checker = rt->object().AddComponent<SensitiveWordChecker>();
    checker->inputField = field;
    checker->sensitiveWords = {engine::Ref<engine::TextAsset>(lf.get()),
                               engine::Ref<engine::TextAsset>(crlf.get())};
    rt->object().SetActive(true);
  }
  // Plays a whole edit and reads the field after it has ended, so the result is what the checker
  // left behind, not what was typed.
  std::string Enter(const std::string& text) {
    field->ActivateInputField();
    field->SetText(text);
    field->DeactivateInputField();
    return field->text();
  }
  std::unique_ptr<engine::TextAsset> lf, crlf;
  engine::InputField* field = nullptr;
  SensitiveWordChecker* checker = nullptr;
};

TEST_F(WordFilterTest, ListsReadAsDistinctNonEmptyWords) {
  // Words keep the order of the lists and of their lines. The five lines give four words because
  // the shared one counts once, and the final newlines add none.
  EXPECT_EQ(checker->words, (std::vector<std::string>{"笨蛋", "白痴", "idiot", "fool"}));
}

TEST_F(WordFilterTest, ClearsTextThatHoldsAListedWord) {
  // A listed word anywhere in the text clears the whole text, not just the word. Fragments such as
  // "笨" or "foo" stay, since the text has to contain the word and not the other way round.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"你这个笨蛋", ""}, {"you idiot!", ""}, {"白痴", ""}, {"笨", "笨"},
      {"foo", "foo"},     {"hello", "hello"}, {"", ""},     {"好人", "好人"}};
  for (const auto& [in, out] : cases) EXPECT_EQ(Enter(in), out) << in;
}

TEST_F(InterfaceWidgetTest, TheGamesWordListsLoad) {
  // The source must be set before the loads below, which look the lists up by their content path.
  engine::Assets::Get().SetSource(std::make_shared<engine::FolderSource>(test_paths::Content()));
  auto* chinese = engine::Assets::Get().Load<engine::TextAsset>("interface/SensitiveWords");
  auto* latin = engine::Assets::Get().Load<engine::TextAsset>("interface/SensitiveWordsLatin");
  ASSERT_TRUE(chinese && latin);
  engine::RectTransform* rt = Box("Name", nullptr, {300, 40});
  rt->object().SetActive(false);
  auto* field = rt->object().AddComponent<engine::InputField>();
  auto* checker = rt->object().AddComponent<SensitiveWordChecker>();
  checker->inputField = field;
  checker->sensitiveWords = {engine::Ref<engine::TextAsset>(chinese), engine::Ref<engine::TextAsset>(latin)};
  rt->object().SetActive(true);
  EXPECT_GE(checker->words.size(), 10u);
  for (const std::string& w : checker->words) {
    // An empty word is contained in any text and would clear whatever the player enters; a
    // leftover carriage return would keep a word from matching typed text.
    EXPECT_FALSE(w.empty());
    EXPECT_EQ(w.find_first_of("\r\n"), std::string::npos) << w;
  }
  EXPECT_TRUE(checker->Contains("你这个笨蛋"));
  EXPECT_TRUE(checker->Contains("so stupid"));
  EXPECT_FALSE(checker->Contains("小明"));
}

TEST_F(InterfaceWidgetTest, VibrationFollowsItsSwitch) {
  std::vector<std::string> reports;
  // The sink writes to a local vector by reference, so the previous sink has to be put back before
  // the test returns.
  engine::ReportSink previous = engine::SetReportSink([&](std::string_view k, std::string_view d) {
    reports.push_back(std::string(k) + ": " + std::string(d));
  });
  EXPECT_TRUE(Vibration::enable());
  // enable() gives access to the switch itself, so assigning to it changes what later Vibrate
  // calls do. The test turns it on again before its second call.
  Vibration::enable() = false;
  Vibration::Vibrate(200);
  EXPECT_TRUE(reports.empty());
  Vibration::enable() = true;
  Vibration::Vibrate(200);
  // Exactly one report shows that the call made while switched off was dropped and not held back.
  // This form of report carries no duration.
  EXPECT_EQ(reports, std::vector<std::string>{"vibrate: handheld"});
  engine::SetReportSink(previous);
}

TEST_F(InterfaceWidgetTest, VibrationUsesThePhoneVibratorWhereThereIsOne) {
  engine::Platform::Get().id = engine::platform_id::kAndroid;
  std::vector<std::string> reports;
  engine::ReportSink previous = engine::SetReportSink([&](std::string_view k, std::string_view d) {
    reports.push_back(std::string(k) + ": " + std::string(d));
  });
  Vibration::Vibrate(200);
  Vibration::Vibrate(-5);
  // Two calls leave one report: the positive duration is passed on in milliseconds and the
  // negative one is ignored.
  EXPECT_EQ(reports, std::vector<std::string>{"vibrate: 200 ms"});
  engine::SetReportSink(previous);
}

class DragHelperTest : public InterfaceWidgetTest {
 protected:
  engine::RectTransform* Item(bool precision) {
    engine::RectTransform* rt = Box("Item", nullptr, {100, 100});
    rt->object().AddComponent<engine::UiImage>();
    auto* drag = rt->object().AddComponent<DragableUI>();
    drag->isPrecision = precision;
    // Each callback appends its own letter, so the string records both which events came and in
    // what order.
    drag->onDragStart.Add([this] { events += "s"; });
    drag->onDraging.Add([this] { events += "d"; });
    drag->onDragEnd.Add([this] { events += "e"; });
    world.Step();
    return rt;
  }
  // Press beside the middle, drag past the threshold, then on, then let go.
  void Drag() {
    auto& es = engine::EventSystem::Get();
    // The press lands (10, 10) from the middle of the box at (960, 540). The first move goes 30 to
    // the right to start the drag, and the second carries it on to the final point.
    es.PointerDown(-1, {970, 550});
    es.PointerMove(-1, {1000, 550});
    es.PointerMove(-1, {1100, 600});
    es.PointerUp(-1, {1100, 600});
  }
  static glm::vec2 Middle(engine::RectTransform* rt) { return rt->worldRect().center(); }
  std::string events;
};

TEST_F(DragHelperTest, PreciseDragKeepsTheGrip) {
  engine::RectTransform* rt = Item(true);
  // The expected positions rest on this starting point, so the test stops here if the box is not
  // centred.
  ASSERT_EQ(Middle(rt), glm::vec2(960, 540));
  Drag();
  // The grip is measured where the drag starts, not at the press: (1000, 550) - (960, 540) = (40,
  // 10), and (1100, 600) - (40, 10) = (1060, 590). The press offset would have given (1090, 590).
  EXPECT_EQ(Middle(rt), glm::vec2(1060, 590));
  // Stops before front() and back() if letters are missing, since both are undefined on an empty
  // string. The number of drag events is left open.
  ASSERT_GE(events.size(), 3u);
  EXPECT_EQ(events.front(), 's');
  EXPECT_EQ(events.back(), 'e');
  EXPECT_NE(events.find('d'), std::string::npos);
}

TEST_F(DragHelperTest, PlainDragPutsTheMiddleUnderThePointer) {
  engine::RectTransform* rt = Item(false);
  Drag();
  // Without precision the grip is dropped: the same gesture ends with the middle on the pointer,
  // not (40, 10) short of it.
  EXPECT_EQ(Middle(rt), glm::vec2(1100, 600));
}

TEST_F(InterfaceWidgetTest, ScreenDragFollowsThePointerAtTheOffsetOfThePress) {
  engine::RectTransform* rt = Box("Card", nullptr, {100, 100});
  rt->object().AddComponent<engine::UiImage>();
  rt->object().AddComponent<DragUI>();
  world.Step();
  auto& es = engine::EventSystem::Get();
  es.PointerDown(-1, {970, 550});
  es.PointerMove(-1, {1000, 600});
  es.PointerUp(-1, {1000, 600});
  // Here the offset comes from the press itself: (970, 550) - (960, 540) = (10, 10), so a pointer
  // at (1000, 600) puts the card at (990, 590).
  EXPECT_EQ(rt->transform().position(), glm::vec3(990, 590, 0));
}

}  // namespace
}  // namespace widgettest
