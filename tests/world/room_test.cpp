// The shipped sample room, drawn headless from the player's camera, and its content check.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "common/test_paths.h"
#include "engine/data/asset.h"
#include "engine/data/content.h"
#include "engine/data/scene_file.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/register.h"
#include "engine/render/null_renderer.h"
#include "engine/render/scene_components.h"
#include "engine/render/scene_pass.h"
#include "engine/render/system.h"
#include "engine/scene/world.h"
#include "world/character/Register.h"
#include "framework/audio/Register.h"
#include "world/camera/Register.h"
#include "world/input/Register.h"
#include "world/look/Register.h"
#include "world/sound/Register.h"

namespace {

using namespace engine;

class RoomTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterEngineTypes();
    RegisterInputTypes();
    RegisterCharacterTypes();
    RegisterLookTypes();
    // The room also holds the sound and the zoom of the player.
    RegisterAudioTypes();
    RegisterCameraTypes();
    RegisterWorldSoundTypes();
    Screen::Get().SetSize(1280, 720);
    render.AddDrawer([this](Renderer&) { pass.Draw(); });
    w.AddSystem(&render);
    Assets::Get().SetSource(std::make_shared<FolderSource>(test_paths::Content()));
  }

  World w;
  NullRenderer renderer{{1280, 720}};
  ScenePass pass{renderer};
  RenderSystem render{renderer, nullptr};
};

// From where the player starts, facing into the room: the wall behind and the step below the view
// are culled, the rest are drawn, the nearest first, each lit by the lamp.
TEST_F(RoomTest, TheSampleRoomIsDrawnFromThePlayersCamera) {
  LoadSceneFile(w, "SampleRoom");
  Camera* cam = Camera::main();
  ASSERT_TRUE(cam);
  EXPECT_EQ(cam->object().name, "PlayerCamera");
  EXPECT_EQ(cam->object().parent()->name, "Player");
  w.Step();

  std::vector<std::string> drawn;
  for (const auto& d : renderer.draws())
    for (MeshRenderer* r : w.FindAll<MeshRenderer>())
      if (glm::length(r->transform().position() - d.position) < 1e-4f) drawn.push_back(r->object().name);
  EXPECT_EQ(renderer.frameStats().culled, 2);
  EXPECT_EQ(std::count(drawn.begin(), drawn.end(), "SouthWall"), 0);
  EXPECT_EQ(std::count(drawn.begin(), drawn.end(), "Step"), 0);
  for (const char* name :
       {"Floor", "Table", "Ledge", "Ramp", "SteepRamp", "NorthWall", "EastWall", "WestWall"})
    EXPECT_EQ(std::count(drawn.begin(), drawn.end(), name), 1) << name;
  EXPECT_EQ(drawn.back(), "NorthWall") << "the far wall last";
  for (const auto& d : renderer.draws())
    EXPECT_GE(d.lights.size(), 1u) << "the lamp reaches every lit surface";
  EXPECT_EQ(renderer.frameStats().rejected, 0);
}

// The room's solid parts collide: the table by its own triangles, the rest by boxes of their extent.
TEST_F(RoomTest, EverySolidPartOfTheRoomHasACollider) {
  LoadSceneFile(w, "SampleRoom");
  for (MeshRenderer* r : w.FindAll<MeshRenderer>()) {
    EXPECT_NE(r->object().GetComponent<Collider>(), nullptr) << r->object().name;
  }
  auto* table = w.FindObject("Table")->GetComponent<MeshCollider>();
  ASSERT_NE(table, nullptr);
  EXPECT_EQ(table->sharedMesh.get(), w.FindObject("Table")->GetComponent<MeshRenderer>()->mesh.get());
  // A ray down onto the table top stops at its height; between the legs under the top, it reaches the floor
  // only beside the table.
  auto top = Physics::Raycast({0, 2, 0.6f}, {0, -1, 0});
  ASSERT_TRUE(top);
  EXPECT_EQ(&top->collider->object(), w.FindObject("Table"));
  EXPECT_NEAR(top->point.y, 0.79f, 0.01f);
  auto beside = Physics::Raycast({0, 2, -1.0f}, {0, -1, 0});
  ASSERT_TRUE(beside);
  EXPECT_EQ(beside->collider->object().name, "Floor");
}

// Walking into the table, the body stops at its top's edge: the triangles block like a wall.
TEST_F(RoomTest, TheTableStopsThePlayer) {
  LoadSceneFile(w, "SampleRoom");
  w.StepFrames(2);
  Object* player = w.FindObject("Player");
  ASSERT_NE(player, nullptr);
  Input::Get().PressKey("w");
  w.StepFrames(100);
  Input::Get().ReleaseKey("w");
  // The table (0.9 deep, turned 15 degrees) stands around z = 0.6: the body stops short of its near
  // edge, then slides along it, turned aside by the slant; walking on it would have crossed z = 0.6.
  glm::vec3 p = player->transform().position();
  EXPECT_LT(p.z, 0.0f);
  EXPECT_GT(p.z, -0.5f);
  EXPECT_LT(p.x, -0.1f) << "slid along the slanted edge";
  EXPECT_NEAR(p.y, 0.0f, 0.05f);
}

}  // namespace
