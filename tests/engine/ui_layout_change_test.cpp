// A canvas is laid out again only after something its layout reads has changed, and then as it was
// when every frame laid it out.
#include <functional>
#include <optional>
#include <string>

#include "engine/ui/layout.h"
#include "ui_test_util.h"

using namespace engine;
using namespace uitest;

namespace {

// A column of three 100 x 40 boxes, 10 apart, from the bottom of a 300 wide panel that spans the
// canvas's height less 290 above and below; beside it a label that fits its text.
struct Column {
  Canvas* canvas = nullptr;
  CanvasScaler* scaler = nullptr;
  RectTransform* panel = nullptr;
  VerticalLayoutGroup* group = nullptr;
  RectTransform* a = nullptr;
  RectTransform* b = nullptr;
  RectTransform* c = nullptr;
  LayoutElement* bIgnored = nullptr;  // on b, disabled
  Text* note = nullptr;

  // How far above the panel's bottom a child sits, in canvas units.
  float Above(const RectTransform& child) const {
    return (child.worldRect().y - panel->worldRect().y) / canvas->scaleFactor();
  }
};

class LayoutChangeTest : public UiTest {
 protected:
  Column Build(const std::string& name) {
    Column k;
    k.canvas = MakeCanvas(name);
    k.scaler = k.canvas->GetComponent<CanvasScaler>();
    Object* root = &k.canvas->object();
    k.panel = MakeRect("Panel", root, {0.5f, 0}, {0.5f, 1}, {0.5f, 0.5f}, {300, -580});
    k.group = k.panel->object().AddComponent<VerticalLayoutGroup>();
    k.group->childAlignment = TextAnchor::LowerLeft;
    k.group->spacing = 10;
    k.a = MakeBox("a", &k.panel->object(), {100, 40});
    k.b = MakeBox("b", &k.panel->object(), {100, 40});
    k.c = MakeBox("c", &k.panel->object(), {100, 40});
    k.bIgnored = k.b->object().AddComponent<LayoutElement>();
    k.bIgnored->ignoreLayout = true;
    k.bIgnored->SetEnabled(false);
    RectTransform* label = MakeRect("Note", root, {0, 1}, {0, 1}, {0, 1}, {10, 10});
    k.note = label->object().AddComponent<Text>();
    k.note->SetText("一二");
    auto* fitter = label->object().AddComponent<ContentSizeFitter>();
    fitter->horizontalFit = ContentSizeFitter::FitMode::PreferredSize;
    fitter->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    world.StepFrames(2);
    return k;
  }
};

TEST_F(LayoutChangeTest, QuietFramesLayNothingOutAndAChangeOnlyItsCanvas) {
  Column k = Build("Column");
  Column other = Build("Other");
  ASSERT_FLOAT_EQ(k.Above(*k.a), 100.0f);
  const uint64_t passes = k.canvas->layoutPasses(), otherPasses = other.canvas->layoutPasses();
  ASSERT_GT(passes, 0u);
  world.StepFrames(30);
  EXPECT_EQ(k.canvas->layoutPasses(), passes);
  EXPECT_EQ(other.canvas->layoutPasses(), otherPasses);

  k.b->SetSizeDelta({100, 80});
  world.Step();
  EXPECT_FLOAT_EQ(k.Above(*k.a), 140.0f);
  EXPECT_GT(k.canvas->layoutPasses(), passes);
  EXPECT_EQ(other.canvas->layoutPasses(), otherPasses);  // a rectangle's change is its canvas's alone
  // Settled: the passes that followed the change keep it, and the quiet frames after lay nothing out.
  const uint64_t settled = k.canvas->layoutPasses();
  world.StepFrames(30);
  EXPECT_EQ(k.canvas->layoutPasses(), settled);
  EXPECT_FLOAT_EQ(k.Above(*k.a), 140.0f);
}

// Each change, made after quiet frames, shows in the frame after it exactly as a layout forced at that
// point gives it.
TEST_F(LayoutChangeTest, EveryChangeLayoutReadsIsLaidOutInTheNextFrame) {
  struct Case {
    const char* what;
    std::function<void(Column&)> change;
    std::function<float(Column&)> measure;
    std::optional<float> expected;  // where it is known without measuring text
  };
  auto aAbove = [](Column& k) { return k.Above(*k.a); };
  // How far below the panel's top the first child's top sits, in canvas units.
  auto aBelowTop = [](Column& k) {
    UiRect p = k.panel->worldRect(), a = k.a->worldRect();
    return (p.y + p.height - (a.y + a.height)) / k.canvas->scaleFactor();
  };
  auto noteWidth = [](Column& k) { return k.note->rectTransform()->rect().width; };
  const Case cases[] = {
      {"a child's size",
       [](Column& k) {
         k.b->SetSizeDelta({100, 80});
       },
       aAbove, 140},
      {"a child turned off", [](Column& k) { k.b->object().SetActive(false); }, aAbove, 50},
      {"a child destroyed", [this](Column& k) { world.Destroy(&k.b->object()); }, aAbove, 50},
      {"a child added",
       [this](Column& k) {
         MakeBox("d", &k.panel->object(), {100, 40});
       },
       aAbove, 150},
      {"the order of the children", [](Column& k) { k.c->transform().SetAsFirstSibling(); }, aAbove, 50},
      {"a child moved elsewhere",
       [](Column& k) { k.b->transform().SetParent(&k.canvas->object().transform()); }, aAbove, 50},
      {"a layout element enabled", [](Column& k) { k.bIgnored->SetEnabled(true); }, aAbove, 50},
      {"a group's setting, marked",
       [](Column& k) {
         k.group->spacing = 20;
         Canvas::MarkLayoutDirty(k.group->object());
       },
       aAbove, 120},
      {"the screen size", [](Column&) { Screen::Get().SetSize(1080, 2340); }, aBelowTop, 4160 - 580 - 140},
      {"the scaler's reference",
       [](Column& k) {
         k.scaler->referenceResolution = {3840, 2160};
       },
       aBelowTop, 2160 - 580 - 140},
      {"the label's text", [](Column& k) { k.note->SetText("一二一二"); }, noteWidth, std::nullopt},
      {"the label's font size", [](Column& k) { k.note->SetFontSize(k.note->fontSize() * 2); }, noteWidth,
       std::nullopt},
  };
  for (const Case& c : cases) {
    Screen::Get().SetSize(1920, 1080);
    Column k = Build(c.what);
    const float before = c.measure(k);
    const uint64_t passes = k.canvas->layoutPasses();
    world.StepFrames(5);
    ASSERT_EQ(k.canvas->layoutPasses(), passes) << c.what << ": quiet frames laid the canvas out";
    c.change(k);
    world.Step();
    const float after = c.measure(k);
    EXPECT_NE(after, before) << c.what << ": not laid out again";
    if (c.expected) {
      EXPECT_NEAR(after, *c.expected, 1e-3) << c.what;
    }
    Canvas::ForceUpdateCanvases();
    EXPECT_NEAR(c.measure(k), after, 1e-3) << c.what << ": a forced layout moves it further";
    world.DestroyImmediate(&k.canvas->object());
  }
  Screen::Get().SetSize(1920, 1080);
}

}  // namespace
