// What canvases hand to drawing: order, opacity, clipping, sprite coordinates, glyphs, and the upload cache.
#include <filesystem>
#include <fstream>

#include "common/temp_dir.h"
#include "engine/data/content.h"
#include "engine/data/scene_file.h"
#include "engine/render/null_renderer.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/ui_renderer.h"
#include "ui_test_util.h"

using namespace engine;
using namespace uitest;

namespace {

// A plain opaque white picture: every byte of its four channels is 255. Only its size matters to
// the tests, as the divisor for texture coordinates.
Image Checker(int w, int h) {
  Image img;
  img.width = w;
  img.height = h;
  img.channels = 4;
  img.pixels.assign(size_t(w * h * 4), 255);
  return img;
}

// Build walks the world afresh on each call and needs no renderer, so a test can change a
// component and build again to see the effect. Screen positions have their origin at the bottom
// left, and a box without an offset is centred on (960, 540).
class DrawTest : public UiTest {
 protected:
  UiDrawList Build() {
    UiDrawList list;
    BuildDrawList(world, list);
    return list;
  }
  // The quads of the canvas drawn at `index`, with the screen rectangle each covers.
  static UiRect Bounds(const UiQuad& q) {
    // The limits start far outside any screen, so the first corner replaces them and the order of
    // the corners does not matter.
    glm::vec2 lo(1e9f), hi(-1e9f);
    for (auto& v : q.corners) {
      lo = glm::min(lo, v.position);
      hi = glm::max(hi, v.position);
    }
    return {lo.x, lo.y, hi.x - lo.x, hi.y - lo.y};
  }
};

TEST_F(DrawTest, CanvasesBackToFrontWithGroupOpacityAndMasks) {
  // Made first but with the higher order, so it has to come last in the list: the order number
  // decides, not the order of creation.
  Canvas* top = MakeCanvas("Top", 1);
  Canvas* bottom = MakeCanvas("Bottom", 0);
  MakeImage("a", &top->object(), {100, 50});
  UiImage* b1 = MakeImage("b1", &bottom->object(), {100, 50}, {300, 0});
  RectTransform* panel = MakeBox("Panel", &bottom->object(), {200, 200});
  panel->object().AddComponent<CanvasGroup>()->alpha = 0.5f;
  panel->object().AddComponent<RectMask2D>();
  UiImage* b2 = MakeImage("b2", &panel->object(), {300, 50});
  b2->color = {1, 0, 0, 0.8f};
  RectTransform* hidden = MakeBox("Hidden", &bottom->object(), {10, 10});
  hidden->object().AddComponent<CanvasGroup>()->alpha = 0.0f;
  hidden->object().AddComponent<UiImage>();

  UiDrawList list = Build();
  ASSERT_EQ(list.canvases.size(), 2u);
  EXPECT_EQ(list.canvases[0].canvas, bottom);
  EXPECT_EQ(list.canvases[1].canvas, top);
  ASSERT_EQ(list.canvases[0].quads.size(), 2u);  // b1, b2; the invisible one gives none
  // `b1` is 100 x 50 and sits 300 to the right of the middle: x = 960 + 300 - 50 = 1210 and y =
  // 540 - 25 = 515.
  const UiQuad& q1 = list.canvases[0].quads[0];
  EXPECT_EQ(q1.corners[0].position, glm::vec2(1210, 515));  // bottom-left, then round the quad
  EXPECT_EQ(q1.corners[1].position, glm::vec2(1210, 565));
  EXPECT_EQ(q1.corners[2].position, glm::vec2(1310, 565));
  EXPECT_EQ(q1.corners[3].position, glm::vec2(1310, 515));
  EXPECT_EQ(q1.texture.kind, UiTexture::Kind::None);
  EXPECT_FALSE(q1.clip.has_value());
  const UiQuad& q2 = list.canvases[0].quads[1];
  // The group's opacity is multiplied into the vertex alpha, 0.8 * 0.5 = 0.4, and leaves the red
  // channel as it was.
  EXPECT_NEAR(q2.corners[0].color.a, 0.4f, 1e-6);
  EXPECT_EQ(q2.corners[0].color.r, 1.0f);
  ASSERT_TRUE(q2.clip.has_value());
  // The panel's 200 x 200 square around the middle: 960 - 100 = 860 and 540 - 100 = 440. The quad
  // carries it as a clip rectangle.
  EXPECT_EQ(*q2.clip, (PixelRect{860, 440, 200, 200}));
  // A mask that shows nothing drops what is under it.
  panel->SetSizeDelta({0, 0});
  // `b2` is dropped with its empty mask, while `b1`, outside the panel, stays.
  EXPECT_EQ(Build().canvases[0].quads.size(), 1u);
  b1->object().SetActive(false);
  EXPECT_EQ(Build().canvases[0].quads.size(), 0u);
}

TEST_F(DrawTest, SpriteCoordinatesFillsAndSlices) {
  Object* root = &MakeCanvas("Canvas")->object();
  Texture2D* tex = Texture2D::Create(Checker(64, 32), "sheet");
  // A part of the 64 x 32 sheet, 16 pixels in and 32 wide, so u runs from 16/64 = 0.25 to 48/64 =
  // 0.75 and v over the full height.
  Sprite* part = Sprite::Create(tex, {16, 0, 32, 32}, {0.5f, 0.5f});
  UiImage* img = MakeImage("img", root, {100, 100});
  img->SetSprite(part);

  // Returns the quads of the one canvas by value, so they outlive the list they were built in.
  auto only = [&] {
    UiDrawList l = Build();
    return l.canvases.at(0).quads;
  };
  auto quads = only();
  ASSERT_EQ(quads.size(), 1u);
  EXPECT_EQ(quads[0].texture.kind, UiTexture::Kind::Picture);
  EXPECT_EQ(quads[0].texture.texture, tex);
  EXPECT_EQ(quads[0].texture.key, tex->id());
  EXPECT_EQ(quads[0].corners[0].uv, glm::vec2(0.25f, 0.0f));
  EXPECT_EQ(quads[0].corners[2].uv, glm::vec2(0.75f, 1.0f));

  img->SetImageType(UiImage::ImageType::Filled);
  img->fillAmount = 0.5f;
  quads = only();
  ExpectRect(Bounds(quads[0]), 910, 490, 50, 100, "filled from the left");
  // The picture is cut, not squeezed: half the fill ends halfway through the sprite's own range,
  // at 0.25 + 0.5 * 0.5 = 0.5.
  EXPECT_EQ(quads[0].corners[2].uv, glm::vec2(0.5f, 1.0f));
  // With the vertical method, origin 1 is the top, so the upper half is kept: y from 540 to 590.
  img->fillOrigin = 1;
  img->fillMethod = UiImage::FillMethod::Vertical;
  quads = only();
  ExpectRect(Bounds(quads[0]), 910, 540, 100, 50, "filled from the top");
  img->fillAmount = 0.0f;
  // An empty fill gives no quad at all, not one without area.
  EXPECT_TRUE(only().empty());

  part->border = {8, 8, 8, 8};
  img->SetImageType(UiImage::ImageType::Sliced);
  quads = only();
  // The fill amount is still 0 from the step above but has no say in a sliced image. The nine
  // quads start at the bottom-left corner, with the middle one at index 4.
  ASSERT_EQ(quads.size(), 9u);
  ExpectRect(Bounds(quads[0]), 910, 490, 8, 8, "bottom-left corner");
  // The borders keep their 8 pixels and the middle takes what is left: 100 - 16 = 84.
  ExpectRect(Bounds(quads[4]), 918, 498, 84, 84, "middle");
  // The sprite's own offset counts too: (16 + 8) / 64 = 0.375 across and 8 / 32 = 0.25 up.
  EXPECT_EQ(quads[0].corners[2].uv, glm::vec2(0.375f, 0.25f));  // 8 pixels into a 64 x 32 sheet
}

TEST_F(DrawTest, TextGivesGlyphQuadsInsideItsRectangle) {
  if (!UiFont()) GTEST_SKIP() << "the interface font is not installed";
  Object* root = &MakeCanvas("Canvas")->object();
  RectTransform* box = MakeBox("Label", root, {300, 80});
  auto* text = box->object().AddComponent<Text>();
  // The tags only colour what they enclose and give no quads, so two Chinese characters, "O" and
  // "K" make four.
  text->SetText("确定 <color=#00ff00ff>OK</color>");
  text->alignment = TextAnchor::MiddleCenter;
  text->SetFontSize(40);
  text->color = {1, 1, 1, 1};
  box->object().AddComponent<CanvasGroup>()->alpha = 0.5f;
  auto quads = Build().canvases.at(0).quads;
  ASSERT_EQ(quads.size(), 4u);  // the space has no quad
  for (const UiQuad& q : quads) {
    EXPECT_EQ(q.texture.kind, UiTexture::Kind::GlyphPage);
    EXPECT_EQ(q.texture.font, text->label().font().get());
    UiRect r = Bounds(q);
    // The 300 x 80 label around the middle of the screen: 960 - 150 = 810 and 540 - 40 = 500.
    EXPECT_TRUE(UiRect({810, 500, 300, 80}).Contains(r.min()) &&
                UiRect({810, 500, 300, 80}).Contains(r.max()));
    for (auto& v : q.corners) {
      EXPECT_GE(v.uv.x, 0.0f);
      EXPECT_LE(v.uv.y, 1.0f);
    }
  }
  // The text's own alpha of 1 times the group's 0.5.
  EXPECT_NEAR(quads[0].corners[0].color.a, 0.5f, 1e-6);
  EXPECT_EQ(quads[0].corners[0].color.g, 1.0f);
  EXPECT_EQ(quads[2].corners[0].color.r, 0.0f);  // "O" is green
  // The glyph's top row in the atlas is the top of the quad: rows flip for drawing.
  EXPECT_GT(quads[0].corners[1].uv.y, quads[0].corners[0].uv.y);
  // Centred: the block's middle is the box's middle.
  float left = Bounds(quads[0]).x, right = Bounds(quads[3]).max().x;
  // Measured on the outer glyphs' quads, which need not fill their advance evenly on both sides,
  // hence the 4 pixels of tolerance.
  EXPECT_NEAR((left + right) / 2, 960.0f, 4.0f);
}

TEST_F(DrawTest, TheRendererUploadsOncePerVersionAndLetsGoOfUnusedTextures) {
  Object* root = &MakeCanvas("Canvas")->object();
  Texture2D* tex = Texture2D::Create(Checker(8, 8));
  UiImage* img = MakeImage("img", root, {100, 100});
  img->SetSprite(tex->wholeSprite());
  auto* raw = MakeBox("raw", root, {50, 50}, {300, 0})->object().AddComponent<RawImage>();
  raw->texture = tex;
  NullRenderer renderer;
  UiRenderer ui(renderer);
  // A short limit, so that the five empty frames at the end of the test are enough to pass it.
  ui.keepFrames = 3;
  // One whole frame: the list is built from the world first, then submitted between BeginFrame and
  // EndFrame. It returns how many quads were in the list.
  auto frame = [&] {
    UiDrawList list;
    BuildDrawList(world, list);
    renderer.BeginFrame(glm::vec4(0.0f));
    ui.Submit(list);
    renderer.EndFrame();
    return list.quadCount();
  };
  EXPECT_EQ(frame(), 2u);
  EXPECT_EQ(renderer.textureCount(), 1);  // one picture, shown twice
  // Both quads are drawn although only one texture was made: the image reaches the picture through
  // its whole sprite, the raw image directly, and the upload is shared.
  EXPECT_EQ(renderer.frameStats().quads, 2);
  frame();
  EXPECT_EQ(renderer.textureCount(), 1);
  tex->SetImage(Checker(16, 16));  // a new size is a new texture; the old one goes
  frame();
  EXPECT_EQ(renderer.textureCount(), 1);
  // A render target's texture is drawn as it is, not uploaded.
  RenderTarget target = renderer.CreateRenderTarget(32, 32);
  // Creating the target added a texture of its own to the renderer, so a count of 1 after the next
  // frame means that the uploaded picture is gone.
  tex->SetRendererTexture(renderer.TargetTexture(target), 32, 32);
  frame();
  EXPECT_EQ(renderer.textureCount(), 1);  // the target's own; the upload was let go
  img->object().SetActive(false);
  raw->object().SetActive(false);
  // With both graphics switched off nothing asks for a texture, and the frames only let the unused
  // ones age.
  for (int i = 0; i < 5; ++i) frame();
  EXPECT_EQ(ui.cachedTextures(), 0u);
  // The cache empties itself of its own uploads only; a texture that belongs to a render target is
  // not destroyed with them.
  EXPECT_EQ(renderer.textureCount(), 1);  // the target's texture stays its owner's
}

TEST_F(DrawTest, AGraphicsMaterialTravelsWithItsQuadsAndTheNullRendererKeepsItsValues) {
  // An unknown name gives null, not a default shader, so a caller has to check before making a
  // material from it.
  EXPECT_EQ(UiShader::Find("UI/Nothing"), nullptr);
  const UiShader* noise = UiShader::Find("UI/ChannelNoise");
  ASSERT_NE(noise, nullptr);
  EXPECT_EQ(noise->kind(), UiShader::Kind::ChannelNoise);
  ASSERT_NE(UiShader::Find("UI/Default"), nullptr);

  Object* root = &MakeCanvas("Canvas")->object();
  MakeImage("before", root, {10, 10});
  UiImage* noisy = MakeImage("noisy", root, {100, 100});
  MakeImage("after", root, {10, 10}, {200, 0});
  // The image shares ownership, but a quad holds a plain pointer to the material. The material
  // therefore has to live until the list has been submitted, which this local variable ensures
  // even after the image lets go of it.
  auto material = std::make_shared<UiMaterial>(*noise);
  material->SetFloat("_NoiseStrength", 0.5f);
  material->SetInt("_Segment", 7);
  noisy->SetMaterial(material);
  EXPECT_FLOAT_EQ(material->GetFloat("_NoiseSeed", -1.0f), -1.0f);  // unset: the fallback
  // Values are kept by type: asking for an integer under a name that was set as a float gives the
  // fallback, 0.
  EXPECT_EQ(material->GetInt("_NoiseStrength"), 0);                 // a float is not an integer

  NullRenderer renderer;
  UiRenderer ui(renderer);
  auto frame = [&] {
    UiDrawList list;
    BuildDrawList(world, list);
    renderer.BeginFrame(glm::vec4(0.0f));
    ui.Submit(list);
    renderer.EndFrame();
    return list;
  };
  UiDrawList list = frame();
  ASSERT_EQ(list.canvases[0].quads.size(), 3u);
  EXPECT_EQ(list.canvases[0].quads[0].material, nullptr);
  EXPECT_EQ(list.canvases[0].quads[1].material, material.get());
  EXPECT_EQ(list.canvases[0].quads[2].material, nullptr);
  // Same texture and clip on all three, but the material splits the batch around the middle one.
  EXPECT_EQ(renderer.frameStats().batches, 3);
  ASSERT_EQ(renderer.uiMaterialRuns().size(), 1u);
  const NullRenderer::UiMaterialRun& run = renderer.uiMaterialRuns()[0];
  EXPECT_EQ(run.shader, "UI/ChannelNoise");
  // The run covers just the middle quad; the plain ones before and after it are not recorded as
  // material runs.
  EXPECT_EQ(run.quadCount, 1u);
  EXPECT_FLOAT_EQ(run.floats.at("_NoiseStrength"), 0.5f);
  EXPECT_EQ(run.ints.at("_Segment"), 7);
  // The record is what that frame drew with; later changes show in the next frame.
  material->SetInt("_Segment", 3);
  // The recorded run holds its own copy of the values, so it still says 7 until another frame is
  // drawn.
  EXPECT_EQ(renderer.uiMaterialRuns()[0].ints.at("_Segment"), 7);
  frame();
  EXPECT_EQ(renderer.uiMaterialRuns()[0].ints.at("_Segment"), 3);
  // Without it the three plain quads are one draw again.
  noisy->SetMaterial(nullptr);
  frame();
  // Equal texture, clip and material in a row are what let neighbouring quads share a draw.
  EXPECT_EQ(renderer.frameStats().batches, 1);
  EXPECT_TRUE(renderer.uiMaterialRuns().empty());
}

TEST_F(DrawTest, TheGlyphPageIsUploadedAsOneChannel) {
  if (!UiFont()) GTEST_SKIP() << "the interface font is not installed";
  Object* root = &MakeCanvas("Canvas")->object();
  MakeBox("L", root, {300, 80})->object().AddComponent<Text>()->SetText("你好");
  NullRenderer renderer;
  UiRenderer ui(renderer);
  UiDrawList list;
  BuildDrawList(world, list);
  renderer.BeginFrame(glm::vec4(0.0f));
  ui.Submit(list);
  renderer.EndFrame();
  // Turns the list's reference to a font page into the renderer's texture for it, here after the
  // page has been submitted once.
  Texture page = ui.Resolve(list.canvases[0].quads[0].texture);
  ASSERT_NE(renderer.FindTexture(page), nullptr);
  EXPECT_EQ(renderer.FindTexture(page)->format, TextureFormat::R8);
  // Once uploaded, the page is no longer marked as changed, although laying out the text has just
  // put glyphs in it.
  EXPECT_FALSE(UiFont()->page(0).dirty);
}

// Adds real files to the drawing fixture: a 4 x 2 picture, a sprite that frames it and a text
// asset that is neither. The asset store reads from this folder, so names such as "ui/dot" are
// paths below it without an extension.
class ContentTest : public DrawTest {
 protected:
  void SetUp() override {
    DrawTest::SetUp();
    dir = scratch.path();
    std::filesystem::create_directories(dir / "ui");
    std::vector<uint8_t> px(4 * 2 * 4, 200);
    ASSERT_TRUE(WritePng((dir / "ui/dot.png").string(), 4, 2, px));
    // The stream is a temporary, closed at the end of the statement, so the file is complete
    // before anything loads it.
    std::ofstream(dir / "ui/frame.json")
        << R"({"type": "Sprite", "texture": "ui/dot", "border": [1, 0, 1, 0]})";
    std::ofstream(dir / "ui/words.json") << R"({"type": "TextAsset", "text": "x"})";
    Assets::Get().SetSource(std::make_shared<FolderSource>(dir));
    AddUiLoaders(Assets::Get());
  }
  // Only the sprite of "Whole" varies; the other two references are good, so a failure to load
  // comes from that one. The name is pasted into the JSON as it is and must not need escaping.
  Json Scene(const std::string& sprite) {
    return Json::parse(R"({"objects": [{"id": 1, "name": "Canvas", "components": [
      {"type": "RectTransform"}, {"type": "Canvas"}], "children": [
      {"id": 2, "name": "Whole", "components": [{"type": "RectTransform"}, {"type": "UiImage", "sprite": ")" +
                       sprite + R"("}]},
      {"id": 3, "name": "Framed", "components": [{"type": "RectTransform"}, {"type": "UiImage", "sprite": "ui/frame"}]},
      {"id": 4, "name": "Raw", "components": [{"type": "RectTransform"}, {"type": "RawImage", "texture": "ui/dot"}]}]}]})");
  }
  test_files::TempDir scratch;  // each case runs in a process of its own, beside the others
  std::filesystem::path dir;
};

TEST_F(ContentTest, PicturesLoadAsTexturesAndAsWholeSprites) {
  LoadSceneJson(world, "S", Scene("ui/dot"), "scenes/S.json");
  Sprite* whole = world.FindObject("Whole")->GetComponent<UiImage>()->sprite.get();
  Sprite* framed = world.FindObject("Framed")->GetComponent<UiImage>()->sprite.get();
  Texture2D* raw = world.FindObject("Raw")->GetComponent<RawImage>()->texture.get();
  ASSERT_TRUE(whole && framed && raw);
  // All three references end at one Texture2D, so the picture is loaded once. Naming a picture
  // where a sprite is wanted gives the picture's whole sprite; "ui/frame" is a sprite of its own
  // on the same texture, with a border.
  EXPECT_EQ(whole->texture.get(), raw);
  EXPECT_EQ(whole->wholeOf(), raw);
  EXPECT_EQ(framed->texture.get(), raw);
  EXPECT_EQ(framed->border, glm::vec4(1, 0, 1, 0));
  EXPECT_EQ(raw->width(), 4);
  EXPECT_EQ(raw->height(), 2);
  EXPECT_EQ(raw->path(), "ui/dot");
  // A copy keeps the picture it names, and a sprite made at run time.
  Object* w = world.FindObject("Whole");
  // This sprite has no file and no path to be found by, so the copy can only have it by pointing
  // at the same object.
  Sprite* made = Sprite::Create(raw, {0, 0, 2, 2}, {0, 0});
  w->GetComponent<UiImage>()->SetSprite(made);
  Object* copy = Instantiate(*w);
  EXPECT_EQ(copy->GetComponent<UiImage>()->sprite.get(), made);
  Object* copy2 = Instantiate(*world.FindObject("Framed"));
  EXPECT_EQ(copy2->GetComponent<UiImage>()->sprite.get(), framed);
}

TEST_F(ContentTest, BadPictureReferencesNameTheField) {
  struct Case {
    const char* sprite;
    const char* says;
  };
  // The first name has no file; the second has one that loads as another type. Each message must
  // also give the scene's path, so that the author can find the place.
  const Case cases[] = {{"ui/missing", "sprite"}, {"ui/words", "not a sprite or a picture"}};
  for (const Case& c : cases) {
    try {
      LoadSceneJson(world, "Bad", Scene(c.sprite), "scenes/Bad.json");
      // Reached only when no exception came, which would otherwise pass unnoticed.
      ADD_FAILURE() << c.sprite << " loaded";
    } catch (const ContentError& e) {
      EXPECT_NE(std::string(e.what()).find(c.says), std::string::npos) << e.what();
      EXPECT_NE(std::string(e.what()).find("scenes/Bad.json"), std::string::npos) << e.what();
    }
  }
  // The canvas and its children precede or surround the bad reference in the scene, yet none of
  // "Whole" remains in the world after two failed loads.
  EXPECT_EQ(world.FindObject("Whole"), nullptr);  // nothing is left behind
}

}  // namespace
