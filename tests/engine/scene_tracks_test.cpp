// Animator tracks on 3D objects and graphics: local position, rotation and scale, the active flag, and the
// colours of a light, a mesh renderer's materials and a graphic.
#include <gtest/gtest.h>

#include <string>

#include "engine/animation/animator.h"
#include "engine/core/log.h"
#include "engine/render/scene_components.h"
#include "engine/scene/world.h"
#include "engine/ui/graphic.h"

using namespace engine;

namespace {

// One second: the lamp warms up, the box slides, turns and grows, the glow comes on half-way.
const char* kStates = R"({
  "states": [
    {"name": "Wake", "tracks": [
      {"path": "Box", "component": "Transform", "field": "localPosition",
       "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [2, 4, -6]}]},
      {"path": "Box", "component": "Transform", "field": "localEulerAngles",
       "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [0, 90, 0]}]},
      {"path": "Box", "component": "Transform", "field": "localScale",
       "keys": [{"time": 0, "value": [1, 1, 1]}, {"time": 1, "value": [3, 1, 2]}]},
      {"path": "Glow", "component": "Object", "field": "active",
       "keys": [{"time": 0, "value": [0]}, {"time": 0.5, "value": [0]}, {"time": 0.51, "value": [1]}]},
      {"path": "Lamp", "component": "Light", "field": "color",
       "keys": [{"time": 0, "value": [0, 0, 0]}, {"time": 1, "value": [1, 0.8, 0.6]}]},
      {"path": "Box", "component": "MeshRenderer", "field": "color",
       "keys": [{"time": 0, "value": [1, 1, 1, 1]}, {"time": 1, "value": [0, 0.5, 1, 1]}]},
      {"path": "Label", "component": "Graphic", "field": "color",
       "keys": [{"time": 0, "value": [1, 1, 1, 0]}, {"time": 1, "value": [1, 1, 1, 1]}]}]},
    {"name": "Broken", "tracks": [
      {"path": "Lamp", "component": "Light", "field": "color", "keys": [{"time": 0, "value": [1, 1, 1, 1]}]},
      {"path": "Bare", "component": "MeshRenderer", "field": "color", "keys": [{"time": 0, "value": [1, 0, 0, 1]}]},
      {"path": "Box", "component": "Light", "field": "color", "keys": [{"time": 0, "value": [1, 0, 0]}]},
      {"path": "Box", "component": "Transform", "field": "localRotation", "keys": [{"time": 0, "value": [0, 0, 0]}]},
      {"path": "Missing", "component": "Transform", "field": "localScale", "keys": [{"time": 0, "value": [1, 1, 1]}]},
      {"path": "Box", "component": "Transform", "field": "localScale", "keys": [{"time": 0, "value": [5, 5, 5]}]}]}
  ]
})";

// Fixture tree: Room is the root and holds the animator, and Box, Bare, Glow, Lamp and Label hang
// directly below it. The track paths are these child names, so renaming one here breaks its
// tracks. The pointers are plain links to objects made by the world, good only while those objects
// live.
struct SceneTracksTest : ::testing::Test {
  World world;
  Object* root = nullptr;
  Object* box = nullptr;
  Object* glow = nullptr;
  Light* lamp = nullptr;
  MeshRenderer* mesh = nullptr;
  UiImage* label = nullptr;
  Animator* anim = nullptr;

  void SetUp() override {
    root = world.CreateObject("Room");
    box = world.CreateObject("Box", root);
    mesh = box->AddComponent<MeshRenderer>();
    // Two entries, so the colour checks show that one track writes to each material and not just
    // the first.
    mesh->materials.resize(2);
    // This renderer gets no materials, which is what makes the Bare track of the Broken state fail
    // with its own message.
    world.CreateObject("Bare", root)->AddComponent<MeshRenderer>();
    glow = world.CreateObject("Glow", root);
    lamp = world.CreateObject("Lamp", root)->AddComponent<Light>();
    label = world.CreateObject("Label", root)->AddComponent<UiImage>();
    // The animator sits on the root because track paths are looked up from its object downwards.
    anim = root->AddComponent<Animator>();
    const Json j = Json::parse(kStates);
    Archive a = Archive::Reader(j, nullptr, "scene tracks test");
    anim->Reflect(a);
  }
};

TEST_F(SceneTracksTest, EachFieldFollowsItsKeysOverScaledTime) {
  struct Case {
    float timeScale;
    int frames;  // after Play, 60 a second
    // Frames / 60 * timeScale, held at the last key: 45 frames give 0.75, while 120 frames are two
    // seconds but stay at 1.
    float t;     // the track time reached
    // The keys hold 0 up to 0.5 and reach 1 at 0.51, so the object is still off at exactly 30
    // frames and on at 45.
    bool glowOn;
  };
  // The row with 0 frames takes no step at all, so it passes only if Play itself applies the first
  // keys.
  const Case cases[] = {{1, 0, 0, false},     {1, 15, 0.25f, false}, {1, 30, 0.5f, false},
                        {1, 45, 0.75f, true}, {1, 120, 1, true},     {0, 45, 0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.frames) + " frames at time scale " + std::to_string(c.timeScale));
    world.time.timeScale = c.timeScale;
    // The rows share one world, so Play has to rewind. The last row shows it: the row before ends
    // at 1, and with time scale 0 nothing but Play can bring the values back to 0.
    anim->Play("Wake");
    world.StepFrames(c.frames);
    const float t = c.t;
    const glm::vec3 p = box->transform().localPosition;
    EXPECT_NEAR(p.x, 2 * t, 1e-4);
    EXPECT_NEAR(p.y, 4 * t, 1e-4);
    EXPECT_NEAR(p.z, -6 * t, 1e-4);
    EXPECT_NEAR(box->transform().localEulerAngles().y, 90 * t, 1e-2);
    EXPECT_NEAR(box->transform().localScale.x, 1 + 2 * t, 1e-4);
    EXPECT_NEAR(box->transform().localScale.z, 1 + t, 1e-4);
    EXPECT_EQ(glow->activeSelf(), c.glowOn);
    EXPECT_NEAR(lamp->color.g, 0.8f * t, 1e-4);
    for (const MeshMaterial& m : mesh->materials) {
      // Red runs from 1 down to 0 while blue has equal keys and must stay at 1, for example 0.75
      // and 1 at t = 0.25.
      EXPECT_NEAR(m.color.r, 1 - t, 1e-4);
      EXPECT_NEAR(m.color.b, 1, 1e-4);
    }
    EXPECT_NEAR(label->color.a, t, 1e-4);
  }
}

TEST_F(SceneTracksTest, AnObjectSwitchedOffByItsTrackStaysFoundAndComesBackOn) {
  // Glow is off before Play, so the path lookup has to find inactive children too; otherwise the
  // track would have no target and the object could never be switched on.
  glow->SetActive(false);
  anim->Play("Wake");
  world.StepFrames(60);
  EXPECT_TRUE(glow->activeInHierarchy());
  anim->Play("Wake");  // off again at the start, on again past half-way
  EXPECT_FALSE(glow->activeSelf());
  // 40 frames reach about 0.67 s, past the key at 0.51.
  world.StepFrames(40);
  EXPECT_TRUE(glow->activeSelf());
}

TEST_F(SceneTracksTest, BadTracksAreLoggedOneLineEachAndTheGoodOnesStillPlay) {
  // The capture has to exist before Play, since the tracks are checked and reported there and no
  // frame is stepped in this test.
  LogCapture log;
  anim->Play("Broken");
  EXPECT_TRUE(log.Contains("Light.color needs keys of 3 number(s)"));
  EXPECT_TRUE(log.Contains("'Bare' lists no materials to colour"));
  EXPECT_TRUE(log.Contains("'Box' has no Light"));
  EXPECT_TRUE(log.Contains("cannot animate Transform.localRotation"));
  EXPECT_TRUE(log.Contains("no child 'Missing'"));
  // Six tracks, five of them bad: an exact count also catches a message logged twice or a
  // complaint about the good track.
  EXPECT_EQ(log.lines().size(), 5u);
  // The good track is last in the list, so a bad one must not end the loop over the tracks.
  EXPECT_EQ(box->transform().localScale, glm::vec3(5));
  EXPECT_EQ(lamp->color, glm::vec3(1));
}

TEST_F(SceneTracksTest, ADestroyedTargetIsPassedOver) {
  anim->Play("Wake");
  // Box goes away after Play, while four tracks of the playing state still aim at it. Lamp's track
  // lies between them in the list, so its final colour shows that the others were skipped one by
  // one. From here on box and mesh dangle and must not be read.
  world.DestroyImmediate(box);
  world.StepFrames(60);
  EXPECT_NEAR(lamp->color.r, 1, 1e-4);
}

}  // namespace
