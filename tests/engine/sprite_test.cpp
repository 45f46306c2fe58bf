// World-space sprites: sheet cells, what an orthographic camera puts on screen (place, size, flips,
// colour, sorting, layers), the batching of shared pictures, and frame animation through the animator.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/animation/animator.h"
#include "engine/input/input.h"
#include "engine/register.h"
#include "engine/render/null_renderer.h"
#include "engine/render/scene_components.h"
#include "engine/render/scene_pass.h"
#include "engine/render/sprite_renderer.h"
#include "engine/render/system.h"

namespace engine {
namespace {

class SpriteTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterEngineTypes();
    Screen::Get().SetSize(1280, 720);
    render.AddDrawer([this](Renderer&) { pass.Draw(); });
    w.AddSystem(&render);
    // 64 x 32 pixels: a sheet of 4 x 2 cells of 16 pixels.
    picture = Texture2D::Create(TransparentImage(64, 32), "Sheet");
    sheet = std::make_unique<SpriteSheet>();
    sheet->texture = Ref<Texture2D>(picture);
    sheet->cellSize = {16, 16};
    sheet->pixelsPerUnit = 16;
  }

  // Looks along +z from z = -10, 5 units up and down from the middle: 72 pixels a unit on 720.
  Camera* AddCamera(uint32_t mask = 0xffffffffu) {
    Object* o = w.CreateObject("Camera");
    o->transform().localPosition = {0, 0, -10};
    auto* c = o->AddComponent<Camera>();
    c->orthographic = true;
    c->orthographicSize = 5;
    c->cullingMask = mask;
    return c;
  }

  SpriteRenderer* AddSprite(const std::string& name, glm::vec3 at, int frame = 0) {
    Object* o = w.CreateObject(name);
    o->transform().localPosition = at;
    auto* s = o->AddComponent<SpriteRenderer>();
    s->sheet = Ref<SpriteSheet>(sheet.get());
    s->frame = frame;
    return s;
  }

  World w;
  NullRenderer renderer{{1280, 720}};
  ScenePass pass{renderer};
  RenderSystem render{renderer, nullptr};
  Texture2D* picture = nullptr;
  std::unique_ptr<SpriteSheet> sheet;
};

TEST_F(SpriteTest, SheetCellsCountFromTheTopLeftAndWrap) {
  struct Case {
    int index;
    glm::vec4 rect;
  };
  const Case cases[] = {
      {0, {0, 16, 16, 16}}, {3, {48, 16, 16, 16}}, {4, {0, 0, 16, 16}},
      {7, {48, 0, 16, 16}}, {8, {0, 16, 16, 16}},  {-1, {48, 0, 16, 16}},
  };
  EXPECT_EQ(sheet->columns(), 4);
  EXPECT_EQ(sheet->rows(), 2);
  EXPECT_EQ(sheet->cellCount(), 8);
  for (const Case& c : cases) EXPECT_EQ(sheet->CellRect(c.index), c.rect) << "cell " << c.index;
  sheet->count = 6;
  EXPECT_EQ(sheet->CellRect(6), sheet->CellRect(0)) << "a shorter sheet wraps sooner";
  sheet->cellSize = {0, 16};
  EXPECT_EQ(sheet->cellCount(), 0);
  EXPECT_EQ(sheet->CellRect(0), glm::vec4(0.0f));
}

TEST_F(SpriteTest, TheCameraPutsACellOnScreenWithItsPictureColourAndFlips) {
  AddCamera();
  SpriteRenderer* s = AddSprite("Hero", {1, 0, 0}, 5);
  s->color = {1, 0.5f, 0.25f, 1};
  w.Step();
  ASSERT_EQ(renderer.sprites().size(), 1u);
  NullRenderer::SpriteDraw d = renderer.sprites()[0];
  // One unit wide (16 pixels at 16 a unit), centred on x = 1: 640 + 72 = 712.
  EXPECT_NEAR(d.min.x, 712 - 36, 0.01f);
  EXPECT_NEAR(d.max.x, 712 + 36, 0.01f);
  EXPECT_NEAR(d.min.y, 360 - 36, 0.01f);
  EXPECT_NEAR(d.max.y, 360 + 36, 0.01f);
  // Cell 5: second row, second column.
  EXPECT_EQ(d.uvMin, glm::vec2(0.25f, 0.0f));
  EXPECT_EQ(d.uvMax, glm::vec2(0.5f, 0.5f));
  EXPECT_EQ(d.color, s->color);
  EXPECT_NE(d.texture, 0u);
  EXPECT_EQ(renderer.frameStats().sprites, 1);

  s->flipX = true;
  w.Step();
  EXPECT_EQ(renderer.sprites()[0].uvMin, glm::vec2(0.5f, 0.0f));
  EXPECT_EQ(renderer.sprites()[0].uvMax, glm::vec2(0.25f, 0.5f));
  s->flipX = false;
  s->flipY = true;
  w.Step();
  EXPECT_EQ(renderer.sprites()[0].uvMin, glm::vec2(0.25f, 0.5f));
}

TEST_F(SpriteTest, SortingOrderThenDepthDecideWhatCovers) {
  AddCamera();
  AddSprite("Front", {0, 0, 0})->sortingOrder = 5;
  AddSprite("Back", {0, 0, 0})->sortingOrder = -1;
  AddSprite("NearMiddle", {0, 0, 1});
  AddSprite("FarMiddle", {0, 0, 3});
  w.Step();
  std::vector<int> orders;
  std::vector<float> widths;
  for (const auto& d : renderer.sprites()) orders.push_back(d.sortingOrder);
  EXPECT_EQ(orders, (std::vector<int>{-1, 0, 0, 5}));
  // Among equal orders the further one first; an orthographic view draws both the same size.
  ASSERT_EQ(renderer.sprites().size(), 4u);
  w.FindObject("FarMiddle")->GetComponent<SpriteRenderer>()->color = {0, 1, 0, 1};
  w.Step();
  EXPECT_EQ(renderer.sprites()[1].color, glm::vec4(0, 1, 0, 1));
}

TEST_F(SpriteTest, LayersOffScreenAndEmptySpritesDrawNothing) {
  AddCamera(~(1u << 9));
  AddSprite("Seen", {0, 0, 0});
  AddSprite("Hidden layer", {0, 0, 0})->object().layer = 9;
  AddSprite("Off to the right", {20, 0, 0});
  AddSprite("Behind the camera", {0, 0, -20});
  SpriteRenderer* none = AddSprite("No sheet", {0, 0, 0});
  none->sheet = {};
  SpriteRenderer* off = AddSprite("Switched off", {0, 0, 0});
  off->SetEnabled(false);
  w.Step();
  ASSERT_EQ(renderer.sprites().size(), 1u);
  EXPECT_NEAR(renderer.sprites()[0].min.x, 604, 0.01f);
}

TEST_F(SpriteTest, SpritesOfOnePictureGoInOneDraw) {
  AddCamera();
  for (int i = 0; i < 50; ++i)
    AddSprite("S" + std::to_string(i), {float(i % 10) - 5, float(i / 10) - 2, 0}, i);
  Texture2D* other = Texture2D::Create(TransparentImage(8, 8), "Other");
  SpriteRenderer* last = AddSprite("Other", {0, 0, 0});
  last->sheet = {};
  last->sprite = Ref<Sprite>(other->wholeSprite());
  last->sortingOrder = 1;
  w.Step();
  EXPECT_EQ(renderer.frameStats().sprites, 51);
  EXPECT_EQ(renderer.frameStats().batches, 2) << "one for the sheet, one for the other picture";
}

TEST_F(SpriteTest, TheAnimatorStepsThroughSheetCellsWithoutBlending) {
  AddCamera();
  SpriteRenderer* s = AddSprite("Runner", {0, 0, 0});
  auto* anim = s->object().AddComponent<Animator>();
  AnimState run;
  run.name = "Run";
  run.loop = true;
  run.length = 0.4f;
  AnimTrack track;
  track.component = "SpriteRenderer";
  track.field = "frame";
  for (int i = 0; i < 4; ++i) track.keys.push_back({0.1f * float(i), {float(i + 4)}});
  run.tracks.push_back(track);
  anim->states.push_back(run);
  anim->defaultState = "Run";
  // At 60 frames a second the n-th frame (from 1) has played n / 60 s; sampled every third frame from
  // the second, away from the keys' own instants.
  std::vector<int> seen;
  std::vector<glm::vec2> drawn;
  for (int f = 0; f < 30; ++f) {
    w.Step();
    if (f % 3 != 1) continue;
    seen.push_back(s->frame);
    drawn.push_back(renderer.sprites().at(0).uvMin);
  }
  // 5/60 s: still the first key's cell, where a blend would be at 4.83 and round up.
  EXPECT_EQ(seen, (std::vector<int>{4, 4, 5, 5, 6, 6, 7, 7, 4, 4}));
  EXPECT_EQ(drawn[1], glm::vec2(0.0f, 0.0f)) << "cell 4 drawn";
  EXPECT_EQ(drawn[2], glm::vec2(0.25f, 0.0f)) << "cell 5 drawn";
}

}  // namespace
}  // namespace engine
