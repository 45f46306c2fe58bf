// Orientation layouts: the scaler's match and reference resolution by screen, layouts applied once per
// orientation.
#include <cmath>

#include "interface/layout/UIOrientationReference.h"
#include "widgets_test_util.h"

namespace widgettest {
namespace {

// Shared state for the layout tests: `MakeRoot` fills in `scaler` and connects the two counters,
// so none of them means anything before it has been called.
class OrientationTest : public InterfaceWidgetTest {
 protected:
  // A root canvas with a scaler and the orientation reference, enabled after the screen is set.
  UIOrientationReference* MakeRoot(int w, int h, float dpi) {
    engine::Screen::Get().SetSize(w, h);
    engine::Screen::Get().SetDpi(dpi);
    engine::Object* o = world.CreateObject("Root");
    // The object is built inactive because the layout is applied on enabling. The screen, the
    // scaler's starting values and the event handlers must all be in place by then, or the first
    // layout would go uncounted.
    o->SetActive(false);
    o->AddComponent<engine::RectTransform>();
    o->AddComponent<engine::Canvas>();
    scaler = o->AddComponent<engine::CanvasScaler>();
    // Neither starting value is an expected result in any case below, so a scaler that was never
    // touched cannot pass by accident.
    scaler->referenceResolution = {1920, 1080};
    scaler->matchWidthOrHeight = 0.5f;
    auto* ref = o->AddComponent<UIOrientationReference>();
    ref->OnPortraitEvent.Add([this] { ++portrait; });
    ref->OnLandscapeEvent.Add([this] { ++landscape; });
    o->SetActive(true);
    return ref;
  }
  // Switching the component off and on makes it look at the new screen size at once, without
  // stepping a frame.
  void Rotate(UIOrientationReference* ref, int w, int h) {
    engine::Screen::Get().SetSize(w, h);
    ref->SetEnabled(false);
    ref->SetEnabled(true);
  }

  engine::CanvasScaler* scaler = nullptr;
  int portrait = 0;
  int landscape = 0;
};

// `what` is only printed when the case fails; the other fields are the screen handed to `MakeRoot`
// and the match expected from it.
struct MatchCase {
  const char* what;
  int w, h;
  float dpi;
  float match;
};

class OrientationMatchTest : public OrientationTest, public ::testing::WithParamInterface<MatchCase> {};

// Diagonals: 1080 x 1920 at 367.15 dpi is 6 inches; 1600 x 2560 at 301.9 dpi is 10 inches.
TEST_P(OrientationMatchTest, FollowsWidthOnlyOnPhonesInPortrait) {
  const MatchCase& c = GetParam();
  MakeRoot(c.w, c.h, c.dpi);
  EXPECT_EQ(scaler->matchWidthOrHeight, c.match) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Cases, OrientationMatchTest,
                         ::testing::Values(MatchCase{"phone portrait", 1080, 1920, 367.15f, 0.0f},
                                           MatchCase{"phone landscape", 1920, 1080, 367.15f, 1.0f},
                                           MatchCase{"tablet portrait", 1600, 2560, 301.9f, 1.0f},
                                           MatchCase{"tablet landscape", 2560, 1600, 301.9f, 1.0f},
                                           MatchCase{"7 inches exactly", 1080, 1920, 314.7f, 1.0f},
                                           MatchCase{"dpi unknown", 1080, 1920, 0.0f, 1.0f}));

struct ReferenceCase {
  int w, h;
  glm::vec2 reference;
};

class OrientationReferenceTest : public OrientationTest,
                                 public ::testing::WithParamInterface<ReferenceCase> {};

TEST_P(OrientationReferenceTest, AtLeastTheDesignedResolution) {
  const ReferenceCase& c = GetParam();
  UIOrientationReference* ref = MakeRoot(c.w, c.h, 400.0f);
  EXPECT_EQ(scaler->referenceResolution, c.reference) << c.w << "x" << c.h;
  EXPECT_EQ(ref->currentResolution(), c.reference);
}

// 1080 x 2340 is below the designed 1440 x 2960 on both sides, so the design is used; 1600 x 3200
// is above it on both sides, so the screen itself is used. The landscape cases mirror this with
// the sides swapped. No case has one side above and the other below.
INSTANTIATE_TEST_SUITE_P(Cases, OrientationReferenceTest,
                         ::testing::Values(ReferenceCase{1080, 2340, {1440, 2960}},
                                           ReferenceCase{1600, 3200, {1600, 3200}},
                                           ReferenceCase{2400, 1080, {2960, 1440}},
                                           ReferenceCase{3200, 1600, {3200, 1600}}));

TEST_F(OrientationTest, AppliesOncePerOrientationAndKeepsTheFirstReference) {
  // At 400 dpi this screen is about 6.4 inches across the diagonal, so it counts as a phone and
  // its match goes 0, 1, 0 as it turns.
  UIOrientationReference* ref = MakeRoot(1080, 2340, 400.0f);
  EXPECT_EQ(portrait, 1);
  // Enabled again with the orientation unchanged, so the event must not run a second time.
  Rotate(ref, 1080, 2340);
  EXPECT_EQ(portrait, 1);
  Rotate(ref, 2340, 1080);
  EXPECT_EQ(landscape, 1);
  EXPECT_EQ(scaler->matchWidthOrHeight, 1.0f);
  // The match follows the turn, but the reference resolution stays the portrait one worked out
  // first.
  EXPECT_EQ(scaler->referenceResolution, glm::vec2(1440, 2960));
  Rotate(ref, 1080, 2340);
  // Going back to portrait runs the event again: the limit is once per change of orientation, not
  // once ever.
  EXPECT_EQ(portrait, 2);
  EXPECT_EQ(scaler->matchWidthOrHeight, 0.0f);
}

TEST_F(OrientationTest, UpsideDownIsPortrait) {
  engine::Screen::Get().SetSize(1920, 1080);
  EXPECT_FALSE(UIOrientationReference::IsPortrait());
  // The size still says landscape, so the reported orientation has to win over width and height.
  engine::Screen::Get().SetOrientation(engine::ScreenOrientation::PortraitUpsideDown);
  EXPECT_TRUE(UIOrientationReference::IsPortrait());
}

TEST_F(OrientationTest, RecordedLayoutIsWhatTheRectangleEndsWith) {
  engine::Screen::Get().SetSize(1080, 1920);
  engine::RectTransform* recorded = Box("Recorded", nullptr, {10, 10});
  // The anchors are spread apart and the pivot, offsets and scale are all uneven, so a field that
  // was dropped or applied in the wrong order would show up in the final rectangle.
  recorded->SetAnchorMin({0.1f, 0.2f});
  recorded->SetAnchorMax({0.6f, 0.9f});
  recorded->SetPivot({0.0f, 1.0f});
  recorded->SetSizeDelta({-40, 30});
  recorded->SetAnchoredPosition({25, -15});
  recorded->transform().localScale = glm::vec3(1.5f, 1.5f, 1.0f);
  UISetting s;
  s.position = recorded->transform().position();
  s.scale = recorded->transform().localScale;
  s.pivot = recorded->pivot();
  const engine::UiRect r = recorded->rect();
  s.rect = {r.x, r.y, r.width, r.height};
  s.offsetMax = recorded->offsetMax();
  s.offsetMin = recorded->offsetMin();
  s.anchoredPosition = recorded->anchoredPosition();
  s.anchorMax = recorded->anchorMax();
  s.anchorMin = recorded->anchorMin();

  // Starts with another size and position, so any agreement at the end has to come from the
  // setting.
  engine::RectTransform* panel = Box("Panel", nullptr, {300, 200}, {100, 100});
  // Inactive while the setting is filled in, since activating the object is what applies it.
  panel->object().SetActive(false);
  auto* ref = panel->object().AddComponent<UIOrientationReference>();
  ref->portraitSetting = s;
  panel->object().SetActive(true);

  EXPECT_EQ(panel->anchorMin(), recorded->anchorMin());
  EXPECT_EQ(panel->anchorMax(), recorded->anchorMax());
  EXPECT_EQ(panel->pivot(), recorded->pivot());
  EXPECT_EQ(panel->transform().localScale, recorded->transform().localScale);
  // Offsets and anchored position depend on one another and on the anchors, so they are compared
  // with a tolerance. The anchors, pivot and scale above must match exactly.
  for (int i = 0; i < 2; ++i) {
    EXPECT_NEAR(panel->offsetMin()[i], recorded->offsetMin()[i], 1e-3);
    EXPECT_NEAR(panel->offsetMax()[i], recorded->offsetMax()[i], 1e-3);
    EXPECT_NEAR(panel->anchoredPosition()[i], recorded->anchoredPosition()[i], 1e-3);
  }
  // Both boxes are made with the same parent argument, so equal layouts must also end up covering
  // the same area in the world.
  const engine::UiRect a = panel->worldRect(), b = recorded->worldRect();
  EXPECT_NEAR(a.x, b.x, 1e-2);
  EXPECT_NEAR(a.y, b.y, 1e-2);
  EXPECT_NEAR(a.width, b.width, 1e-2);
  EXPECT_NEAR(a.height, b.height, 1e-2);
}

}  // namespace
}  // namespace widgettest
