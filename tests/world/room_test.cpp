// The shipped sample room, drawn headless from the player's camera, and its content check.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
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
#include "world/character/Register.h"
#include "world/input/Register.h"
#include "world/look/Register.h"
#include "world/view/Register.h"

namespace {

using namespace engine;

class RoomTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterEngineTypes();
    RegisterInputTypes();
    RegisterCharacterTypes();
    RegisterLookTypes();
    RegisterViewTypes();  // the player's camera focuses its depth of field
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

// From where the player starts: the room is one glTF model, every part of it drawn with its file's
// material (the floor with its boards picture), each lit by the lamp, through the depth of field.
TEST_F(RoomTest, TheSampleRoomIsDrawnFromThePlayersCamera) {
  LoadSceneFile(w, "SampleRoom");
  Camera* cam = Camera::main();
  ASSERT_TRUE(cam);
  EXPECT_EQ(cam->object().name, "PlayerCamera");
  EXPECT_EQ(cam->object().parent()->name, "Player");
  w.Step();

  auto* model = w.FindObject("RoomModel")->GetComponent<MeshRenderer>();
  ASSERT_TRUE(model && model->mesh);
  const auto& parts = model->mesh->parts();
  ASSERT_EQ(renderer.draws().size(), parts.size());
  int textured = 0;
  for (const auto& d : renderer.draws()) {
    EXPECT_GE(d.lights.size(), 1u) << "the lamp reaches every lit surface";
    textured += d.shader == ShaderKind::LitTexture && d.texture != 0;
  }
  EXPECT_EQ(textured, 1) << "the floor's boards";
  ASSERT_EQ(renderer.postPasses().size(), 1u)
      << "the player's camera draws through the room's depth of field";
  EXPECT_EQ(renderer.frameStats().rejected, 0);
}

// The room's solid parts collide: each drawn part of the model lies in the box collider of the scene
// object named like its node (or the node's parent, for the table's top and legs), and a part placed
// by that node itself fills it.
TEST_F(RoomTest, EverySolidPartOfTheRoomHasACollider) {
  LoadSceneFile(w, "SampleRoom");
  auto* model = w.FindObject("RoomModel")->GetComponent<MeshRenderer>();
  ASSERT_TRUE(model && model->mesh);
  const MeshAsset& mesh = *model->mesh;
  ASSERT_GE(mesh.parts().size(), 10u);
  auto box = [](const Object& o, const BoxCollider& c) {
    MeshData::Bounds b{glm::vec3(INFINITY), glm::vec3(-INFINITY)};
    for (int k = 0; k < 8; ++k) {
      glm::vec3 corner = c.center + c.size * 0.5f * glm::vec3(k & 1 ? 1 : -1, k & 2 ? 1 : -1, k & 4 ? 1 : -1);
      glm::vec3 p = o.transform().TransformPoint(corner);
      b.min = glm::min(b.min, p);
      b.max = glm::max(b.max, p);
    }
    return b;
  };
  for (const MeshAsset::Part& part : mesh.parts()) {
    ASSERT_GE(part.node, 0);
    int n = part.node;
    Object* holder = nullptr;
    while (n >= 0 && !(holder = w.FindObject(mesh.nodes()[size_t(n)].name)))
      n = mesh.nodes()[size_t(n)].parent;
    const std::string name = mesh.nodes()[size_t(part.node)].name;
    ASSERT_TRUE(holder) << name << " has no scene object";
    auto* collider = holder->GetComponent<BoxCollider>();
    ASSERT_TRUE(collider) << holder->name;
    MeshData::Bounds drawn = part.data.bounds(), solid = box(*holder, *collider);
    for (int a = 0; a < 3; ++a) {
      EXPECT_GE(drawn.min[a], solid.min[a] - 1e-3f) << name;
      EXPECT_LE(drawn.max[a], solid.max[a] + 1e-3f) << name;
      if (n == part.node && name != "Floor") {
        EXPECT_NEAR(drawn.min[a], solid.min[a], 1e-3f) << name;
        EXPECT_NEAR(drawn.max[a], solid.max[a], 1e-3f) << name;
      }
    }
  }
}

// The pixelated variant is the room plus its pixel camera and screen: every object of the room is in it
// as it is in the room, so the two cannot drift apart.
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
    EXPECT_TRUE(found) << "not in the pixelated variant as in the room: " << o.dump().substr(0, 80);
  }
  EXPECT_EQ(pixels["objects"].size(), room["objects"].size() + 2) << "the pixel camera and its canvas";
  LoadSceneFile(w, "SampleRoomPixelated");
  w.Step();
  EXPECT_NE(w.FindObject("PixelCamera"), nullptr);
}

}  // namespace
