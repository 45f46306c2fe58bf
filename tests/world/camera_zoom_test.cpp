// The zoom: eases the main camera's field of view toward the zoomed one and back, a tenth of the gap
// per physics step at the defaults, and keeps the normal view while the player carries an object.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "engine/data/scene_file.h"
#include "engine/input/input.h"
#include "engine/physics/physics.h"
#include "engine/physics/register.h"
#include "engine/register.h"
#include "engine/render/scene_components.h"
#include "engine/scene/world.h"
#include "world/camera/CameraZoom.h"
#include "world/camera/Register.h"
#include "world/input/InputManager.h"
#include "world/input/Register.h"
#include "world/interactive/InteractiveMouseRay.h"
#include "world/interactive/PickablesController.h"
#include "world/interactive/PickablesObject.h"
#include "world/interactive/Register.h"

namespace {

class CameraZoomTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::RegisterEngineTypes();
    RegisterInputTypes();
    RegisterCameraTypes();
    engine::RegisterPhysicsTypes();
    RegisterInteractiveTypes();
    world.fixedFrameDelta = 0.02;  // one physics step a frame
    world.CreateScene("Level");
    engine::Object* o = world.CreateObject("PlayerCamera");
    o->tag = engine::Camera::kMainTag;
    cam = o->AddComponent<engine::Camera>();
    cam->fieldOfView = 60;
    zoom = o->AddComponent<CameraZoom>();
    op = InputManager::Instance()->GetOperation<CameraZoomOperation>();
    world.Step();  // the first frame has no physics step; from the next on, one a frame
  }

  // The field of view after each of `frames` frames.
  std::vector<float> Run(int frames) {
    std::vector<float> out;
    for (int i = 0; i < frames; ++i) {
      world.Step();
      out.push_back(cam->fieldOfView);
    }
    return out;
  }

  engine::World world;
  engine::Camera* cam = nullptr;
  CameraZoom* zoom = nullptr;
  CameraZoomOperation* op = nullptr;
};

TEST_F(CameraZoomTest, ApproachesTheZoomedViewAndReturnsToTheCreationTimeOneWithoutSnapping) {
  EXPECT_EQ(zoom->originFieldView(), 60);
  EXPECT_EQ(zoom->targetValue(), 60);
  cam->fieldOfView = 60;
  op->Zoom();
  EXPECT_EQ(zoom->targetValue(), 30);
  // 0.02 s x 5 = a tenth of the remaining gap each step.
  std::vector<float> in = Run(40);
  for (size_t i = 0; i < in.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(in[i], 30 + 30 * std::pow(0.9, double(i + 1)), 1e-3);
    EXPECT_GT(in[i], 30);  // never there yet
  }

  // The field of view was changed meanwhile by something else: the way back is still to 60.
  op->CancelZoom();
  EXPECT_EQ(zoom->targetValue(), 60);
  const float from = cam->fieldOfView;
  std::vector<float> out = Run(40);
  for (size_t i = 0; i < out.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(out[i], 60 - (60 - from) * std::pow(0.9, double(i + 1)), 1e-3);
    EXPECT_LT(out[i], 60);
    if (i > 0) {
      EXPECT_GT(out[i], out[i - 1]);
    }
  }
  // It gets as close as a float can; no step is a jump to the end.
  std::vector<float> rest = Run(300);
  EXPECT_NEAR(rest.back(), 60, 1e-4);
}

// The zoom input comes from the right mouse button, polled in the main phase as in play; the right
// button also turns a carried object to inspect it.
TEST_F(CameraZoomTest, HeldWhileCarryingKeepsTheNormalView) {
  engine::Object* eye = &cam->object();
  eye->AddComponent<InteractiveMouseRay>();
  engine::Object* hands = world.CreateObject("Hands", eye);
  hands->transform().localPosition = {0, -0.3f, 0.8f};
  engine::Object* watch = world.CreateObject("Watch", eye);
  watch->transform().localPosition = {0, 0, 0.5f};
  auto* controller = hands->AddComponent<PickablesController>();
  controller->watchPosTransform = engine::Ref<engine::Object>(watch);
  engine::Object* cup = world.CreateObject("Cup");
  cup->transform().SetPosition({0, 0, 2});
  cup->AddComponent<engine::BoxCollider>()->size = glm::vec3(0.2f);
  cup->AddComponent<engine::Rigidbody>()->useGravity = false;
  cup->AddComponent<PickablesObject>()->generalConfig.interactiveDistance = 3;
  EXPECT_FALSE(PickablesController::IsHoldObject());
  world.Step();
  InputManager* hub = InputManager::Instance();
  hub->GetOperation<InteractiveClickOperation>()->InputClick();
  hub->GetOperation<PickablesControllerOperation>()->InputPickPutObject();
  world.Step();
  ASSERT_TRUE(PickablesController::IsHoldObject());

  engine::Input& in = engine::Input::Get();
  in.PressMouse(1);
  for (float fov : Run(30)) EXPECT_EQ(fov, 60);
  EXPECT_EQ(zoom->targetValue(), 60);
  in.ReleaseMouse(1);
  Run(2);

  // Not carrying, the same press zooms.
  world.DestroyImmediate(cup);
  world.Step();
  ASSERT_FALSE(PickablesController::IsHoldObject());
  in.PressMouse(1);
  Run(1);
  std::vector<float> zoomed = Run(10);
  EXPECT_LT(zoomed.back(), 50);
  in.ReleaseMouse(1);
}

TEST_F(CameraZoomTest, RunsWhileInputIsFrozenAndDoesNothingWithoutACamera) {
  InputManager::Instance()->Disable(true);
  Run(3);
  op->Zoom();
  EXPECT_LT(Run(1).back(), 60);

  // A zoom made where there is no main camera eases nothing and breaks nothing.
  engine::World bare;
  bare.CreateScene("Level");
  CameraZoom* lone = bare.CreateObject("Zoom")->AddComponent<CameraZoom>();
  EXPECT_EQ(lone->camera(), nullptr);
  InputManager::Instance()->GetOperation<CameraZoomOperation>()->Zoom();
  EXPECT_EQ(lone->targetValue(), 30);
  bare.StepFrames(5);
  bare.CreateObject("Later")->AddComponent<CameraZoom>()->ResetZoom();
}

TEST_F(CameraZoomTest, ReadsItsFieldsFromContentAndLetsGoOfTheInputWhenDestroyed) {
  world.DestroyImmediate(&zoom->object());
  const auto scene = nlohmann::json::parse(R"({"objects": [{"id": 1, "name": "Eye", "tag": "MainCamera",
      "components": [{"type": "Camera", "fieldOfView": 70},
                     {"type": "CameraZoom", "targetFieldView": 45, "zoomSpeed": 50}]}]})");
  engine::LoadSceneJson(world, "Zoomed", scene, "Zoomed.json");
  auto* loaded = world.FindFirst<CameraZoom>();
  ASSERT_NE(loaded, nullptr);
  EXPECT_EQ(loaded->targetFieldView, 45);
  EXPECT_EQ(loaded->originFieldView(), 70);
  cam = loaded->camera();
  ASSERT_NE(cam, nullptr);
  world.Step();
  op->Zoom();
  // A whole gap per step: the factor is clamped to 1.
  EXPECT_EQ(Run(1).back(), 45);
  // Gone with its object, it no longer listens: the zoom input reaches nothing.
  world.DestroyImmediate(loaded);
  op->CancelZoom();
  world.StepFrames(3);
  EXPECT_EQ(cam->fieldOfView, 45);
}

}  // namespace
