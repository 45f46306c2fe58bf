// The mouse button edges, the cursor swap while the button is held, and a scene's software cursor.
#include "engine/input/cursor.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "common/test_paths.h"
#include "engine/core/log.h"
#include "engine/input/mouse.h"
#include "framework/Register.h"
#include "framework/cursor/CursorComponent.h"
#include "framework/cursor/ModifyCursor.h"

namespace {

using engine::Cursor;
using engine::CursorImage;
using engine::CursorMode;
using engine::Mouse;

// The components are given Refs to the addresses of up and down, so both images must stay alive
// while the world steps. up is square (32 x 32) but down is 20 x 40, which lets a wrong mix of
// width and height show up in a hotspot.
struct CursorTest : ::testing::Test {
  engine::World world;
  CursorImage up, down;
  void SetUp() override {
    RegisterFrameworkTypes();
    up.name = "up";
    up.width = up.height = 32;
    down.name = "down";
    down.width = 20;
    down.height = 40;
  }
  // The icons are assigned after AddComponent returns, so a hook that runs inside it cannot see
  // them yet. No frame has run on return; the caller must Step once before it reads the Cursor.
  CursorComponent* MakeSwapper() {
    auto* c = world.CreateObject("Cursor")->AddComponent<CursorComponent>();
    c->defaultCursorIcon = engine::Ref<CursorImage>(&up);
    c->downCursorIcon = engine::Ref<CursorImage>(&down);
    return c;
  }
};

TEST_F(CursorTest, MouseEdgesLastOneFrameAndArriveWithTheNextPoll) {
  Mouse& mouse = Mouse::Get();
  mouse.SetPrimary(true);
  mouse.SetPosition({10, 20});
  EXPECT_FALSE(mouse.primaryHeld());  // not before the frame's input poll
  world.Step();
  EXPECT_TRUE(mouse.primaryPressed());
  EXPECT_TRUE(mouse.primaryHeld());
  EXPECT_EQ(mouse.position(), glm::vec2(10, 20));
  world.Step();
  EXPECT_FALSE(mouse.primaryPressed());
  EXPECT_TRUE(mouse.primaryHeld());
  mouse.SetPrimary(true);  // already down: no edge
  world.Step();
  EXPECT_FALSE(mouse.primaryPressed());
  // The button is held at this point, so the three calls are release, press, release. The next
  // poll has to remember both kinds of edge, while the held state is simply the last one set: up.
  mouse.SetPrimary(false);
  mouse.SetPrimary(true);
  mouse.SetPrimary(false);
  world.Step();  // a click between two frames gives both edges
  EXPECT_TRUE(mouse.primaryPressed());
  EXPECT_TRUE(mouse.primaryReleased());
  EXPECT_FALSE(mouse.primaryHeld());
}

TEST_F(CursorTest, HoldingThePrimaryButtonShowsThePressedImage) {
  CursorComponent* c = MakeSwapper();
  // The move to the kept scene has happened before the first Step.
  EXPECT_EQ(c->object().scene(), &world.keptScene());
  world.Step();
  EXPECT_EQ(Cursor::Get().image(), &up);
  EXPECT_EQ(Cursor::Get().hotspot(), glm::vec2(0, 0));
  EXPECT_EQ(Cursor::Get().mode(), CursorMode::Auto);
  Mouse::Get().SetPrimary(true);
  world.Step();
  EXPECT_EQ(Cursor::Get().image(), &down);
  EXPECT_EQ(Cursor::Get().hotspot(), glm::vec2(0, 0));
  // The press edge lasts one frame, so these three frames run without it; the pressed image has to
  // stay until the release.
  world.StepFrames(3);
  EXPECT_EQ(Cursor::Get().image(), &down);
  Mouse::Get().SetPrimary(false);
  world.Step();
  EXPECT_EQ(Cursor::Get().image(), &up);
  EXPECT_EQ(Cursor::Get().mode(), CursorMode::Auto);
  // Pressed and released between two frames: back to the default in that frame.
  const int changes = Cursor::Get().changes();
  Mouse::Get().SetPrimary(true);
  Mouse::Get().SetPrimary(false);
  world.Step();
  EXPECT_EQ(Cursor::Get().image(), &up);
  // One change to the pressed image and one back make 2. The final image alone could not tell this
  // from a click that was missed.
  EXPECT_EQ(Cursor::Get().changes(), changes + 2);
}

// The hotspot is a fraction of the image size, so it depends on the width for x and the height for
// y.
TEST_F(CursorTest, ASceneCursorIsDrawnBySoftwareWithItsHotspotNearTheTopLeft) {
  auto* m = world.CreateObject("Scene cursor")->AddComponent<ModifyCursor>();
  m->cursorImage = engine::Ref<CursorImage>(&down);
  world.Step();
  EXPECT_EQ(Cursor::Get().image(), &down);
  EXPECT_EQ(Cursor::Get().mode(), CursorMode::ForceSoftware);
  EXPECT_FLOAT_EQ(Cursor::Get().hotspot().x, 8.0f);   // 0.4 x 20
  EXPECT_FLOAT_EQ(Cursor::Get().hotspot().y, 12.0f);  // 0.3 x 40

  // Captures from here on, so the count of 1 belongs to the component without an image. That
  // component must leave the cursor set by the first one alone.
  engine::LogCapture logs;
  world.CreateObject("No image")->AddComponent<ModifyCursor>();
  world.Step();
  EXPECT_EQ(Cursor::Get().image(), &down);
  EXPECT_EQ(logs.Count("no cursor image"), 1);
}

TEST(CursorContent, CursorImagesLoadFromContent) {
  engine::World world;
  RegisterFrameworkTypes();
  engine::Assets::Get().SetSource(std::make_shared<engine::FolderSource>(test_paths::Content()));
  for (const char* path : {"ui/cursors/Default", "ui/cursors/Down"}) {
    SCOPED_TRACE(path);
    CursorImage* image = engine::Assets::Get().Load<CursorImage>(path);
    // An ASSERT, because the next lines dereference the image; a missing first image ends the test
    // before the second is tried.
    ASSERT_NE(image, nullptr);
    EXPECT_GT(image->width, 0);
    EXPECT_GT(image->height, 0);
  }
}

}  // namespace
