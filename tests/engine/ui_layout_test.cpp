// Rectangles under the reference-resolution scaler, the setters' side effects, and layout groups.
#include <cmath>

#include "engine/ui/layout.h"
#include "ui_test_util.h"

using namespace engine;
using namespace uitest;

namespace {

// Checks the screen rectangles that anchors, pivots, the scaler and the layout groups produce,
// against numbers worked out by hand. Scale is tested first on a scaler without a canvas, then
// rectangles on a canvas, then groups that place their children. In world rectangles y grows
// upward and x, y is the lower-left corner; at 1920 x 1080 one canvas unit is one pixel, so most
// expected values serve as both. Plain rectangles are read straight after a setter, whereas group
// tests run a forced layout or a world step between changing a setting and reading positions.
TEST(CanvasScalerMath, ScaleForScreens) {
  struct Case {
    glm::vec2 screen;
    CanvasScaler::ScreenMatchMode mode;
    float match;
    float scale;
  };
  using M = CanvasScaler::ScreenMatchMode;
  // On 1080 x 2340 the width ratio is 1080 / 1920 = 0.5625 and the height ratio 2340 / 1080, about
  // 2.167. Match 0 takes the width ratio, 1 the height ratio, and 0.5 gives sqrt(0.5625 x 2.167),
  // about 1.104, where a plain average would give 1.365. Expand takes the smaller ratio and Shrink
  // the larger.
  const Case cases[] = {
      {{1920, 1080}, M::MatchWidthOrHeight, 0.0f, 1.0f},
      {{960, 540}, M::MatchWidthOrHeight, 0.0f, 0.5f},
      {{1080, 2340}, M::MatchWidthOrHeight, 0.0f, 0.5625f},
      {{1080, 2340}, M::MatchWidthOrHeight, 1.0f, 2340.0f / 1080.0f},
      {{1080, 2340}, M::MatchWidthOrHeight, 0.5f, std::sqrt(0.5625f * 2340.0f / 1080.0f)},  // geometric
      {{3840, 540}, M::MatchWidthOrHeight, 0.5f, 1.0f},  // twice as wide, half as tall
      {{1080, 2340}, M::Expand, 0.0f, 0.5625f},
      {{1080, 2340}, M::Shrink, 0.0f, 2340.0f / 1080.0f},
  };
  CanvasScaler s;
  s.referenceResolution = {1920, 1080};
  for (const Case& c : cases) {
    s.screenMatchMode = c.mode;
    s.matchWidthOrHeight = c.match;
    EXPECT_NEAR(s.ScaleFor(c.screen), c.scale, 1e-5)
        << c.screen.x << "x" << c.screen.y << " match " << c.match;
  }
  // The reference resolution is still set here, so a result of exactly 2 for a 100 x 100 screen
  // shows that this mode reads neither the screen nor the reference.
  s.uiScaleMode = CanvasScaler::ScaleMode::ConstantPixelSize;
  s.scaleFactor = 2.0f;
  EXPECT_FLOAT_EQ(s.ScaleFor({100, 100}), 2.0f);
}

class RectTest : public UiTest {};

// Screen rectangles of four typical layouts, at the reference resolution and at two others.
TEST_F(RectTest, AnchorsAndPivotsUnderTheScaler) {
  Canvas* canvas = MakeCanvas("Canvas");
  Object* root = &canvas->object();
  RectTransform* corner = MakeRect("BottomLeft", root, {0, 0}, {0, 0}, {0, 0}, {100, 50}, {10, 20});
  RectTransform* centre = MakeBox("Centre", root, {200, 100});
  // With anchors at opposite corners the size is added to the parent's: -40 makes the rectangle 40
  // units smaller than the canvas, and the centred pivot splits that into a margin of 20 on each
  // side.
  RectTransform* stretch = MakeRect("Stretch", root, {0, 0}, {1, 1}, {0.5f, 0.5f}, {-40, -40});
  RectTransform* topRight = MakeRect("TopRight", root, {1, 1}, {1, 1}, {1, 1}, {300, 80}, {-10, -10});

  struct Case {
    int w, h;
    float match;
    UiRect corner, centre, stretch, topRight;
  };
  const float k = 0.5625f;      // 1080 / 1920
  const float t = 4160.0f * k;  // the canvas is 4160 units tall on a 1080 x 2340 screen
  // Expected values are pixels. On the tall screen the centre box's bottom is 4160 / 2 - 50 = 2030
  // units, then times k; the top-right box's bottom is 10 + 80 = 90 units under the canvas top,
  // hence t - 90 * k.
  const Case cases[] = {
      {1920, 1080, 0.0f, {10, 20, 100, 50}, {860, 490, 200, 100}, {20, 20, 1880, 1040}, {1610, 990, 300, 80}},
      {960, 540, 0.0f, {5, 10, 50, 25}, {430, 245, 100, 50}, {10, 10, 940, 520}, {805, 495, 150, 40}},
      {1080,
       2340,
       0.0f,
       {10 * k, 20 * k, 100 * k, 50 * k},
       {860 * k, 2030 * k, 200 * k, 100 * k},
       {20 * k, 20 * k, 1880 * k, 4120 * k},
       {1610 * k, t - 90 * k, 300 * k, 80 * k}},
  };
  for (const Case& c : cases) {
    // No layout is forced before the rectangles are read, so worldRect() itself has to answer for
    // the new screen size.
    Screen::Get().SetSize(c.w, c.h);
    std::string at = std::to_string(c.w) + "x" + std::to_string(c.h);
    ExpectRect(corner->worldRect(), c.corner.x, c.corner.y, c.corner.width, c.corner.height, "corner " + at);
    ExpectRect(centre->worldRect(), c.centre.x, c.centre.y, c.centre.width, c.centre.height, "centre " + at);
    ExpectRect(stretch->worldRect(), c.stretch.x, c.stretch.y, c.stretch.width, c.stretch.height,
               "stretch " + at);
    ExpectRect(topRight->worldRect(), c.topRight.x, c.topRight.y, c.topRight.width, c.topRight.height,
               "top right " + at);
    // Anchored positions are what the layout is made of: a new screen leaves them alone.
    EXPECT_EQ(topRight->anchoredPosition(), glm::vec2(-10, -10)) << at;
  }
  // The world position of a rectangle is its pivot on the screen, once the frame's layout ran.
  Screen::Get().SetSize(1920, 1080);
  Canvas::ForceUpdateCanvases();
  // The pivot is the top-right corner, 10 in from each edge: 1920 - 10 = 1910 and 1080 - 10 =
  // 1070.
  EXPECT_NEAR(topRight->transform().position().x, 1910.0f, 1e-3);
  EXPECT_NEAR(topRight->transform().position().y, 1070.0f, 1e-3);
}

TEST_F(RectTest, OffsetsKeepTheOtherCornerAndAnchorsKeepPositionAndSize) {
  Object* root = &MakeCanvas("Canvas")->object();
  RectTransform* r = MakeRect("R", root, {0, 0}, {1, 1}, {0.5f, 0.5f}, {0, 0});
  r->SetOffsetMin({10, 20});
  r->SetOffsetMax({-30, -40});
  ExpectRect(r->worldRect(), 10, 20, 1880, 1020);
  // Size is the upper offset less the lower one: -30 - 10 = -40 and -40 - 20 = -60. The anchored
  // position is the lower offset plus pivot times size: 10 - 20 = -10 and 20 - 30 = -10.
  EXPECT_EQ(r->sizeDelta(), glm::vec2(-40, -60));
  EXPECT_EQ(r->anchoredPosition(), glm::vec2(-10, -10));
  EXPECT_EQ(r->offsetMin(), glm::vec2(10, 20));
  // Only the stored position and size stay. The rectangle on screen does change, because the same
  // -40 is now taken from half the canvas width: 960 - 40 = 920 wide.
  r->SetAnchorMax({0.5f, 0.5f});
  EXPECT_EQ(r->anchoredPosition(), glm::vec2(-10, -10));
  EXPECT_EQ(r->sizeDelta(), glm::vec2(-40, -60));
  r->SetPivot({0, 0});  // the rectangle moves, the anchored position stays
  EXPECT_EQ(r->anchoredPosition(), glm::vec2(-10, -10));

  RectTransform* s = MakeBox("S", root, {100, 100});
  s->SetSizeWithCurrentAnchors(RectTransform::Axis::Horizontal, 250);
  EXPECT_FLOAT_EQ(s->rect().width, 250);
  s->SetInsetAndSizeFromParentEdge(RectTransform::Edge::Top, 15, 40);
  // The box widened around its centred pivot, so its left edge is 960 - 125 = 835. The top inset
  // sets the vertical axis alone and leaves that 250 width in place.
  ExpectRect(s->worldRect(), 835, 1080 - 15 - 40, 250, 40);
}

TEST_F(RectTest, MovingTheTransformIsTakenIntoTheAnchoredPosition) {
  Object* root = &MakeCanvas("Canvas")->object();
  RectTransform* panel = MakeRect("Panel", root, {0, 0}, {0, 0}, {0, 0}, {400, 300}, {100, 100});
  RectTransform* box = MakeBox("Box", root, {50, 50});
  box->transform().SetPosition({500, 400, 0});
  // The anchors are at the canvas centre, (960, 540), so the anchored position is the pivot's
  // distance from there: (-460, -140).
  EXPECT_EQ(box->anchoredPosition(), glm::vec2(500 - 960, 400 - 540));
  ExpectRect(box->worldRect(), 475, 375, 50, 50);
  // A new parent keeps the world position; the anchored position follows the new anchors.
  box->transform().SetParent(&panel->transform(), true);
  ExpectRect(box->worldRect(), 475, 375, 50, 50);
  // The panel covers 100 to 500 across and 100 to 400 up, so the anchors now sit at its centre,
  // (300, 250).
  EXPECT_EQ(box->anchoredPosition(), glm::vec2(500 - 300, 400 - 250));
  // Moving the parent moves the child with it.
  panel->SetAnchoredPosition({0, 0});
  ExpectRect(box->worldRect(), 375, 275, 50, 50);
}

TEST_F(RectTest, ScaleAndRotationReachTheCorners) {
  Object* root = &MakeCanvas("Canvas")->object();
  RectTransform* box = MakeBox("Box", root, {100, 50});
  box->transform().localScale = {2, 2, 1};
  ExpectRect(box->worldRect(), 860, 490, 200, 100);
  box->transform().localScale = {1, 1, 1};
  box->transform().SetLocalEulerAngles({0, 0, 90});
  // A quarter turn about the centred pivot swaps the sides: 50 wide from 935, 100 tall from 490.
  ExpectRect(box->worldRect(), 935, 490, 50, 100);
  // Each point tells the turned box from the unturned one. y 585 lies above the unturned top of
  // 565 but inside the turned 590; x 1005 lies inside the unturned right edge of 1010 but beyond
  // the turned 985.
  EXPECT_TRUE(box->ContainsWorldPoint({960, 585}));
  EXPECT_FALSE(box->ContainsWorldPoint({1005, 540}));
}

TEST_F(RectTest, ScreenPointsMeetTheRectanglesPlane) {
  Object* root = &MakeCanvas("Canvas")->object();
  RectTransform* box = MakeBox("Box", root, {100, 100});
  box->transform().localPosition.z = 25;
  glm::vec3 p;
  // The point is far outside the box, which spans 910 to 1010 across, and still succeeds: it is
  // the rectangle's whole plane that is met, at its depth of 25.
  ASSERT_TRUE(box->ScreenPointToWorldPointInRectangle({700, 300}, p));
  EXPECT_EQ(p, glm::vec3(700, 300, 25));
  box->transform().SetLocalEulerAngles({0, 90, 0});  // seen edge-on
  EXPECT_FALSE(box->ScreenPointToWorldPointInRectangle({700, 300}, p));
}

class LayoutTest : public UiTest {
 protected:
  // A 300 x 500 panel in the middle of the screen: left 810, top 790.
  RectTransform* Panel() {
    Object* root = &MakeCanvas("Canvas")->object();
    return MakeBox("Panel", root, {300, 500});
  }
  // Where a child's rectangle sits, measured right and down from the panel's top-left corner.
  static glm::vec2 TopLeftIn(const RectTransform& child) {
    // World y grows upward, so the child's top edge is y + height, and taking it from 790 gives a
    // distance downward. The constants hold only while the panel keeps the place and size that
    // Panel() gives it.
    UiRect r = child.worldRect();
    return {r.x - 810, 790 - (r.y + r.height)};
  }
};

TEST_F(LayoutTest, VerticalGroupPlacesChildrenByAlignment) {
  RectTransform* panel = Panel();
  auto* group = panel->object().AddComponent<VerticalLayoutGroup>();
  group->padding = {10, 10, 20, 20};
  group->spacing = 5;
  std::vector<RectTransform*> kids = {MakeBox("a", &panel->object(), {100, 50}),
                                      MakeBox("b", &panel->object(), {120, 60}),
                                      MakeBox("c", &panel->object(), {80, 40})};
  struct Case {
    TextAnchor align;
    glm::vec2 a, b, c;
  };
  // The children and two gaps take 50 + 60 + 40 + 10 = 160 of the 460 inside the padding. Middle
  // starts at 20 + (460 - 160) / 2 = 170 and lower at 500 - 20 - 160 = 320. Each child is aligned
  // across by its own width: centred, a sits at 10 + (280 - 100) / 2 = 100.
  const Case cases[] = {
      {TextAnchor::UpperLeft, {10, 20}, {10, 75}, {10, 140}},
      {TextAnchor::UpperCenter, {100, 20}, {90, 75}, {110, 140}},
      {TextAnchor::MiddleRight, {190, 170}, {170, 225}, {210, 290}},
      {TextAnchor::LowerLeft, {10, 320}, {10, 375}, {10, 440}},
  };
  for (const Case& c : cases) {
    group->childAlignment = c.align;
    Canvas::ForceUpdateCanvases();
    EXPECT_EQ(TopLeftIn(*kids[0]), c.a) << int(c.align);
    EXPECT_EQ(TopLeftIn(*kids[1]), c.b) << int(c.align);
    EXPECT_EQ(TopLeftIn(*kids[2]), c.c) << int(c.align);
    EXPECT_EQ(kids[1]->size(), glm::vec2(120, 60));  // sizes are the children's own
  }
  // Inactive and ignoring children take no room.
  kids[1]->object().SetActive(false);
  group->childAlignment = TextAnchor::UpperLeft;
  Canvas::ForceUpdateCanvases();
  EXPECT_EQ(TopLeftIn(*kids[2]), glm::vec2(10, 75));
  // Made active again first, so that the next check rests on ignoreLayout alone. Either way c
  // follows a directly: 20 + 50 + 5 = 75.
  kids[1]->object().SetActive(true);
  kids[1]->object().AddComponent<LayoutElement>()->ignoreLayout = true;
  Canvas::ForceUpdateCanvases();
  EXPECT_EQ(TopLeftIn(*kids[2]), glm::vec2(10, 75));
}

TEST_F(LayoutTest, HorizontalGroupControllingWidthsSharesSpareRoom) {
  RectTransform* panel = Panel();
  auto* group = panel->object().AddComponent<HorizontalLayoutGroup>();
  group->padding = {10, 10, 0, 0};
  group->spacing = 5;
  group->childControlWidth = true;
  group->childForceExpandWidth = true;
  group->childControlHeight = true;
  group->childForceExpandHeight = true;
  std::vector<RectTransform*> kids;
  for (float w : {50.0f, 60.0f, 70.0f}) {
    // The 10 x 10 size is there to be overwritten: the group controls both axes and starts from
    // each preferred width.
    RectTransform* k = MakeBox("k", &panel->object(), {10, 10});
    k->object().AddComponent<LayoutElement>()->preferredWidth = w;
    kids.push_back(k);
  }
  world.Step();  // laid out in the frame
  // 280 inside, 190 used with the spacing: 30 more each.
  EXPECT_EQ(TopLeftIn(*kids[0]), glm::vec2(10, 0));
  EXPECT_EQ(kids[0]->size(), glm::vec2(80, 500));
  EXPECT_EQ(TopLeftIn(*kids[1]), glm::vec2(95, 0));
  EXPECT_EQ(kids[1]->size(), glm::vec2(90, 500));
  EXPECT_EQ(TopLeftIn(*kids[2]), glm::vec2(190, 0));
  EXPECT_EQ(kids[2]->size(), glm::vec2(100, 500));
}

TEST_F(LayoutTest, GridFillsRowsFromTheChosenCorner) {
  RectTransform* panel = Panel();
  panel->SetSizeDelta({330, 500});  // left 795
  auto* grid = panel->object().AddComponent<GridLayoutGroup>();
  grid->cellSize = {100, 100};
  grid->spacing = {10, 10};
  std::vector<RectTransform*> kids;
  for (int i = 0; i < 7; ++i) kids.push_back(MakeBox("g" + std::to_string(i), &panel->object(), {1, 1}));
  // TopLeftIn() counts from a left edge of 810, which the widened panel no longer has, so this
  // test measures from 795 itself.
  auto at = [&](int i) {
    UiRect r = kids[size_t(i)]->worldRect();
    return glm::vec2(r.x - 795, 790 - (r.y + r.height));
  };
  Canvas::ForceUpdateCanvases();
  EXPECT_EQ(kids[0]->size(), glm::vec2(100, 100));
  EXPECT_EQ(at(0), glm::vec2(0, 0));
  // Three cells and two gaps take 320 of the 330; a fourth column would need 430. Item 4 is
  // therefore in the second row, second column, each step being 100 + 10.
  EXPECT_EQ(at(4), glm::vec2(110, 110));  // three columns fit
  EXPECT_EQ(at(6), glm::vec2(0, 220));
  grid->startCorner = GridLayoutGroup::Corner::LowerRight;
  Canvas::ForceUpdateCanvases();
  // Filling begins at the far corner of the 3 x 3 block, two steps right and two down. The block
  // itself stays at the panel's upper left.
  EXPECT_EQ(at(0), glm::vec2(220, 220));
  grid->startCorner = GridLayoutGroup::Corner::UpperLeft;
  grid->constraint = GridLayoutGroup::Constraint::FixedColumnCount;
  grid->constraintCount = 2;
  grid->childAlignment = TextAnchor::UpperCenter;  // 210 wide block in 330
  Canvas::ForceUpdateCanvases();
  EXPECT_EQ(at(3), glm::vec2(60 + 110, 110));
  // Seven items in two columns make four rows: 4 x 100 + 3 x 10 = 430.
  EXPECT_EQ(grid->PreferredSize(), glm::vec2(210, 430));
}

TEST_F(LayoutTest, ContentSizeFitterGrowsWithTheListAndFeedsTheParentGroup) {
  RectTransform* panel = Panel();
  auto* outer = panel->object().AddComponent<VerticalLayoutGroup>();
  RectTransform* list = MakeRect("List", &panel->object(), {0, 1}, {0, 1}, {0, 1}, {200, 10});
  auto* group = list->object().AddComponent<VerticalLayoutGroup>();
  group->padding = {0, 0, 5, 5};
  group->spacing = 10;
  auto* fitter = list->object().AddComponent<ContentSizeFitter>();
  fitter->verticalFit = ContentSizeFitter::FitMode::PreferredSize;
  RectTransform* below = MakeBox("Below", &panel->object(), {50, 50});
  for (int i = 0; i < 5; ++i) MakeBox("row", &list->object(), {200, 40});
  (void)outer;
  // The list starts 10 high, so its fitted height has to be known before the outer group places
  // its children; otherwise Below would land at 10 instead of 250.
  Canvas::ForceUpdateCanvases();
  EXPECT_FLOAT_EQ(list->rect().height, 250);        // 5 x 40 + 4 x 10 + 10
  EXPECT_EQ(TopLeftIn(*below), glm::vec2(0, 250));  // placed after the fitted height, in the same pass
}

}  // namespace
