// The shipped sample room, drawn headless from the player's camera, and its content check.
#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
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
#include "extras/world/room_types.h"
#include "world/character/Register.h"
#include "world/input/Register.h"
#include "world/look/Register.h"

namespace {

using namespace engine;

class RoomTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterEngineTypes();
    RegisterInputTypes();
    RegisterCharacterTypes();
    RegisterLookTypes();
    // What the room and the player name besides the body and the look.
    RegisterRoomTypes();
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
// are culled (with what lies beyond the wall or off to the sides), the rest are drawn, the nearest
// first, each lit by the lamp.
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
  // Behind: the south wall with its doorway, the door and the hall beyond with the gallery's sign;
  // below: the step; outside the view's sides: the battery by the west wall, the cabinet's back, the
  // key in its drawer and the supply closet beside the player (its two sides, top, shelf, hatch and
  // printer).
  EXPECT_EQ(renderer.frameStats().culled, 20);
  for (const char* name : {"SouthWallWest", "SouthWallEast", "DoorLintel", "StudyDoor", "HallFloor", "Crate",
                           "GallerySign", "Step", "Battery", "Key", "SupplyDoor", "Printer"})
    EXPECT_EQ(std::count(drawn.begin(), drawn.end(), name), 0) << name;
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

// The pixelated variant is the room plus its pixel camera and screen, written by make-room from the
// room's scene: every object of the room is in it as it is in the room.
TEST_F(RoomTest, ThePixelatedVariantHoldsTheWholeRoom) {
  auto read = [](const std::string& scene) {
    std::optional<std::string> text = FolderSource(test_paths::Content()).Read("scenes/" + scene + ".json");
    EXPECT_TRUE(text) << scene;
    return Json::parse(text.value_or("{}"));
  };
  Json room = read("SampleRoom"), pixels = read("SampleRoomPixelated");
  ASSERT_TRUE(room.contains("objects") && pixels.contains("objects"));
  for (const Json& o : room["objects"]) {
    bool found = false;
    for (const Json& p : pixels["objects"]) found |= p == o;
    EXPECT_TRUE(found)
        << "the room changed since the pixelated variant was written (run build/make-room content): "
        << o.dump().substr(0, 80);
  }
  EXPECT_EQ(pixels["objects"].size(), room["objects"].size() + 2) << "the pixel camera and its canvas";
  LoadSceneFile(w, "SampleRoomPixelated");
  w.Step();
  auto* pixelCamera = w.FindObject("PixelCamera")->GetComponent<Camera>();
  ASSERT_TRUE(pixelCamera && pixelCamera->renderTexture());
  EXPECT_EQ(pixelCamera->renderTexture()->width(), 256);
  EXPECT_EQ(pixelCamera->renderTexture()->height(), 144);
}

}  // namespace
