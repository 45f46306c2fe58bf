// Virtual cameras: the live one with the highest priority drives the camera (ties: the one enabled last),
// a change of winner blends over the set time, and content sets them up.
#include "engine/render/virtual_camera.h"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "engine/data/scene_file.h"
#include "engine/register.h"
#include "engine/render/scene_components.h"
#include "engine/scene/world.h"

namespace engine {
namespace {

// Builds a world whose one real camera carries a CameraBrain, adds virtual cameras as rivals and
// checks which of them the brain follows after a step. Each rival sits on its own object, and at()
// reads where the real camera ended up. A change reaches the real camera only when the world
// steps, so every check on it follows a step. The last test gets the same components from scene
// JSON instead of from Add.
class VirtualCameraTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterEngineTypes();
    Object* o = w.CreateObject("Main");
    o->tag = Camera::kMainTag;
    camera = o->AddComponent<Camera>();
    brain = o->AddComponent<CameraBrain>();
  }

  // The component goes onto an active object and so is enabled at once. The order of Add calls is
  // therefore the order of enabling, which decides ties.
  VirtualCamera* Add(const char* name, int priority, glm::vec3 at, float fov) {
    Object* o = w.CreateObject(name);
    o->transform().localPosition = at;
    auto* v = o->AddComponent<VirtualCamera>();
    v->priority = priority;
    v->lens.fieldOfView = fov;
    return v;
  }

  glm::vec3 at() const { return camera->transform().position(); }

  World w;
  Camera* camera = nullptr;
  CameraBrain* brain = nullptr;
};

TEST_F(VirtualCameraTest, TheLiveOneWithTheHighestPriorityWinsAndTiesGoToTheOneEnabledLast) {
  // With no blend time a new winner is cut to, so one step is enough and positions can be compared
  // exactly.
  brain->blendTime = 0.0f;
  VirtualCamera* low = Add("Low", 5, {1, 0, 0}, 50);
  VirtualCamera* high = Add("High", 20, {2, 0, 0}, 40);
  w.Step();
  EXPECT_EQ(brain->activeCamera(), high);
  EXPECT_EQ(at(), glm::vec3(2, 0, 0));
  EXPECT_EQ(camera->fieldOfView, 40.0f);
  // An equal priority enabled later takes over; the earlier one wins again once it is disabled.
  VirtualCamera* same = Add("Same", 20, {3, 0, 0}, 30);
  w.Step();
  EXPECT_EQ(brain->activeCamera(), same);
  high->SetEnabled(false);
  high->SetEnabled(true);
  w.Step();
  EXPECT_EQ(brain->activeCamera(), high) << "re-enabled last, it wins the tie";
  // Two ways out of the running are tried together: High's whole object is switched off, while
  // Same loses only its component.
  high->object().SetActive(false);
  same->SetEnabled(false);
  w.Step();
  EXPECT_EQ(brain->activeCamera(), low);
  EXPECT_EQ(at(), glm::vec3(1, 0, 0));
  // None live: the camera stays where it was left.
  low->SetEnabled(false);
  camera->transform().localPosition = {9, 9, 9};
  w.Step();
  EXPECT_EQ(brain->activeCamera(), nullptr);
  EXPECT_EQ(at(), glm::vec3(9, 9, 9));
  // 50 is the lens of Low, the last winner, so losing every candidate does not reset the lens
  // either.
  EXPECT_EQ(camera->fieldOfView, 50.0f);
}

TEST_F(VirtualCameraTest, AChangeOfWinnerBlendsOverTheBlendTimeEasedInAndOut) {
  brain->blendTime = 2.0f;
  Add("Start", 10, {0, 0, 0}, 60);
  w.Step();
  EXPECT_FALSE(brain->isBlending()) << "the first winner is cut to";
  VirtualCamera* next = Add("Next", 11, {10, 0, 0}, 30);
  next->transform().SetLocalEulerAngles({0, 90, 0});
  // 30 frames of 1/60 s are a quarter of the blend, where a straight line would stand at 10 * 0.25
  // = 2.5.
  w.StepFrames(30);  // half a second of the two
  EXPECT_TRUE(brain->isBlending());
  EXPECT_GT(at().x, 0.5f);
  EXPECT_LT(at().x, 2.5f) << "eased in: slower than a straight line at first";
  w.StepFrames(30);  // halfway
  EXPECT_NEAR(at().x, 5.0f, 0.1f);
  EXPECT_NEAR(camera->fieldOfView, 45.0f, 0.3f);
  glm::vec3 f = camera->transform().forward();
  // Yaw 0 looks along +z, so atan2(x, z) gives the yaw back: halfway from 0 to 90 is 45.
  EXPECT_NEAR(glm::degrees(std::atan2(f.x, f.z)), 45.0f, 1.0f);
  // 121 frames in all, one more than the blend's 120, so rounding in the summed time cannot leave
  // it unfinished.
  w.StepFrames(61);
  EXPECT_FALSE(brain->isBlending());
  EXPECT_NEAR(glm::distance(at(), glm::vec3(10, 0, 0)), 0.0f, 1e-4f);
  EXPECT_EQ(camera->fieldOfView, 30.0f);
  // Once there it follows the winner as it moves.
  next->transform().localPosition = {10, 2, 0};
  w.Step();
  EXPECT_NEAR(glm::distance(at(), glm::vec3(10, 2, 0)), 0.0f, 1e-4f);
}

TEST_F(VirtualCameraTest, ContentSetsPriorityLensAndBlendTime) {
  Json objects = Json::parse(R"([
    {"id": 1, "name": "Cam", "tag": "MainCamera", "components": [{"type": "Camera"}, {"type": "CameraBrain", "blendTime": 0.5}]},
    {"id": 2, "name": "Shot", "components": [{"type": "VirtualCamera", "priority": 3, "lens": {"fieldOfView": 35}}]}
  ])");
  LoadObjects(w, objects, &w.CreateScene("Authored"), nullptr, "test");
  auto* shot = w.FindObject("Shot")->GetComponent<VirtualCamera>();
  ASSERT_TRUE(shot);
  EXPECT_EQ(shot->priority, 3);
  EXPECT_EQ(shot->lens.fieldOfView, 35.0f);
  EXPECT_EQ(w.FindObject("Cam")->GetComponent<CameraBrain>()->blendTime, 0.5f);
  Json bad = Json::parse(
      R"([{"id": 1, "name": "Bad", "components": [{"type": "VirtualCamera", "lens": {"fieldOfView": 0}}]}])");
  EXPECT_THROW(LoadObjects(w, bad, &w.CreateScene("Bad"), nullptr, "bad"), ContentError);
}

}  // namespace
}  // namespace engine
