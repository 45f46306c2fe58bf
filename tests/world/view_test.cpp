// Camera and screen effects: the pixelated camera's texture, the depth of field that follows the pointer,
// the two tilt effects and the virtual camera's zoom.
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string>

#include "engine/data/scene_file.h"
#include "engine/input/input.h"
#include "engine/math/math3d.h"
#include "engine/physics/physics.h"
#include "engine/register.h"
#include "engine/render/null_renderer.h"
#include "engine/render/post_process.h"
#include "engine/render/scene_components.h"
#include "engine/render/scene_pass.h"
#include "engine/render/system.h"
#include "engine/render/virtual_camera.h"
#include "engine/scene/world.h"
#include "engine/ui/graphic.h"
#include "engine/ui/rect_transform.h"
#include "world/camera/Register.h"
#include "world/camera/VirtualCameraZoom.h"
#include "world/input/InputManager.h"
#include "world/input/Register.h"
#include "world/interactive/InteractiveMouseRay.h"
#include "world/interactive/PickablesController.h"
#include "world/interactive/PickablesObject.h"
#include "world/interactive/Register.h"
#include "world/view/DynamicDepthOfFieldController.h"
#include "world/view/GyroPositionOffset.h"
#include "world/view/MobileScreenOrientation.h"
#include "world/view/PixelatedCamera.h"
#include "world/view/Register.h"

namespace {

using engine::Object;

// The common ground of the view tests: one world with a scene, on a 1920 x 1080 screen.
class ViewTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine::RegisterEngineTypes();
    RegisterInputTypes();
    RegisterInteractiveTypes();
    RegisterViewTypes();
    RegisterCameraTypes();
    world.CreateScene("Room");
    // The screen is reached through a global accessor and some tests resize it, so the size is set
    // again before each test.
    engine::Screen::Get().SetSize(1920, 1080);
  }

  // Sets the device's acceleration on the global input; the effects take it up when the world next
  // steps.
  void Accelerate(glm::vec3 a) { engine::Input::Get().SetAcceleration(a); }

  engine::World world;
};

// ---- PixelatedCamera ----

struct PixelCase {
  const char* name;
  PixelScreenMode mode;
  // Matters in Resize mode; the Scale rows give it too, to show that it has no say there.
  glm::ivec2 target;
  // Divides the screen's sides in Scale mode.
  unsigned factor;
  glm::ivec2 screen;
  glm::ivec2 want;
};

// Integer division drops the rest: factor 7 on 1280 x 720 gives 182 x 102, from 182.86 and 102.86.
// Sides below 1 are raised to 1, so a texture can be made from any of these settings.
TEST_F(ViewTest, ThePixelatedTextureSizeFollowsTheModeTheTargetAndTheFactor) {
  const PixelCase cases[] = {
      {"resize keeps the target size", PixelScreenMode::Resize, {256, 144}, 1, {1920, 1080}, {256, 144}},
      {"a 0 x 0 target is 1 x 1", PixelScreenMode::Resize, {0, 0}, 1, {1920, 1080}, {1, 1}},
      {"a negative side is 1", PixelScreenMode::Resize, {-5, 90}, 1, {1920, 1080}, {1, 90}},
      {"scale divides the screen", PixelScreenMode::Scale, {256, 144}, 3, {1920, 1080}, {640, 360}},
      {"integer division", PixelScreenMode::Scale, {256, 144}, 7, {1280, 720}, {182, 102}},
      {"factor 0 is 1", PixelScreenMode::Scale, {256, 144}, 0, {1280, 720}, {1280, 720}},
  };
  for (const PixelCase& c : cases) {
    SCOPED_TRACE(c.name);
    engine::Screen::Get().SetSize(c.screen.x, c.screen.y);
    Object* o = world.CreateObject(c.name);
    // renderCamera stays unset here, so the component has to fall back on the camera of its own
    // object.
    auto* cam = o->AddComponent<engine::Camera>();
    auto* pixels = o->AddComponent<PixelatedCamera>();
    pixels->mode = c.mode;
    pixels->targetScreenSize = {c.target.x, c.target.y};
    pixels->screenScaleFactor = c.factor;
    world.Step();
    engine::RenderTexture* t = pixels->renderTexture.get();
    ASSERT_TRUE(t);
    EXPECT_EQ(glm::ivec2(t->width(), t->height()), c.want);
    EXPECT_EQ(t->depthBits(), 24);
    EXPECT_EQ(t->antiAliasing(), 1);
    EXPECT_EQ(t->filterMode(), engine::Texture2D::FilterMode::Point);
    EXPECT_EQ(cam->renderTexture(), t) << "its own camera draws into it";
    // The component corrects the field itself: the row that sets 0 reads back at least 1 after the
    // step.
    EXPECT_GE(pixels->screenScaleFactor, 1u);
    world.Destroy(o);
  }
}

// Scale mode, factor 3, on 1920 x 1080: 640 x 360; turning the phone makes it again at 360 x 640, on the
// named camera and its display, and lets the old texture go.
TEST_F(ViewTest, TurningTheScreenRebuildsThePixelatedTextureAndReleasesTheOldOne) {
  engine::NullRenderer renderer({1920, 1080});
  engine::ScenePass pass(renderer);
  engine::RenderSystem render(renderer, nullptr);
  // The drawer ties the scene pass to the render system, so each world step leaves its passes in
  // the renderer for the checks below.
  render.AddDrawer([&](engine::Renderer&) { pass.Draw(); });
  world.AddSystem(&render);

  Object* eye = world.CreateObject("Eye");
  auto* cam = eye->AddComponent<engine::Camera>();
  Object* screen = world.CreateObject("PixelScreen");
  screen->AddComponent<engine::RectTransform>();
  auto* display = screen->AddComponent<engine::RawImage>();
  Object* holder = world.CreateObject("Pixelated");
  auto* pixels = holder->AddComponent<PixelatedCamera>();
  // Camera and display sit on other objects than the component, so both must be named.
  pixels->renderCamera = engine::Ref<engine::Camera>(cam);
  pixels->display = engine::Ref<engine::RawImage>(display);
  pixels->mode = PixelScreenMode::Scale;
  pixels->screenScaleFactor = 3;
  // The component is main as soon as it is added, before any step.
  EXPECT_EQ(PixelatedCamera::main(), pixels);

  world.Step();
  engine::RenderTexture* first = pixels->renderTexture.get();
  ASSERT_TRUE(first);
  EXPECT_EQ(glm::ivec2(first->width(), first->height()), glm::ivec2(640, 360));
  EXPECT_EQ(display->texture.get(), first->texture());
  // The single pass has the texture's size and not the screen's: the camera drew into the small
  // target.
  ASSERT_EQ(renderer.passes().size(), 1u);
  EXPECT_EQ(renderer.passes()[0].size, glm::ivec2(640, 360));
  // The point filter must also arrive at the renderer's own target, or the enlarged picture would
  // be smoothed.
  EXPECT_EQ(renderer.FindRenderTarget(engine::RenderTarget{renderer.passes()[0].target})->options.filter,
            engine::TextureFilter::Point);
  world.Step();
  EXPECT_EQ(pixels->renderTexture.get(), first) << "the same screen keeps the texture";

  // The sides swap, so factor 3 now gives 1080 / 3 = 360 by 1920 / 3 = 640. The camera, the
  // display and the remembered screen size must all follow in the same step.
  engine::Screen::Get().SetSize(1080, 1920);
  world.Step();
  engine::RenderTexture* turned = pixels->renderTexture.get();
  ASSERT_TRUE(turned);
  EXPECT_NE(turned, first);
  EXPECT_EQ(glm::ivec2(turned->width(), turned->height()), glm::ivec2(360, 640));
  EXPECT_EQ(pixels->screenWidth, 1080);
  EXPECT_EQ(pixels->screenHeight, 1920);
  EXPECT_EQ(cam->renderTexture(), turned);
  EXPECT_EQ(display->texture.get(), turned->texture());
  EXPECT_TRUE(first->released());
  EXPECT_EQ(renderer.targetCount(), 1) << "the replaced target was given back";
  EXPECT_EQ(renderer.passes()[0].size, glm::ivec2(360, 640));

  // A second pixelated camera does not take over as main.
  auto* other = world.CreateObject("Other")->AddComponent<PixelatedCamera>();
  EXPECT_EQ(PixelatedCamera::main(), pixels);
  // The other pixelated camera is still alive at this point, so the null below also shows that
  // main is not handed on to it.
  world.Destroy(holder);
  world.Step();
  EXPECT_EQ(PixelatedCamera::main(), nullptr) << "main reads as nothing once it is gone";
  (void)other;
}

// ---- DynamicDepthOfFieldController ----

class DepthOfFieldTest : public ViewTest {
 protected:
  // The base SetUp goes first: it registers the types and makes the scene that the objects below
  // need.
  void SetUp() override {
    ViewTest::SetUp();
    hub = InputManager::Instance();
    Object* eye = world.CreateObject("Eye");
    eye->tag = "MainCamera";
    eye->AddComponent<engine::Camera>();
    // A wall whose face is 6 in front of the camera, under the screen's middle; rays start on the near plane.
    Object* wall = world.CreateObject("Wall");
    // The box is 1 deep around z = 6.5, which puts its near face at 6.5 - 0.5 = 6.
    wall->transform().localPosition = {0, 0, 6.5f};
    wall->AddComponent<engine::BoxCollider>()->size = {4, 4, 1};
    profile = std::make_unique<engine::VolumeProfile>();
    // Active, with the focus at 10, the value from which the easing in the tests starts.
    profile->depthOfField = {true, 10.0f, 10.0f, 5.0f, 6.0f};
    dof = world.CreateObject("Focus")->AddComponent<DynamicDepthOfFieldController>();
    // The fixture owns the profile; the controller merely refers to it and writes its results
    // there.
    dof->volume = engine::Ref<engine::VolumeProfile>(profile.get());
  }

  // Points the mouse at the middle of the screen or at its top-left corner (above the wall's edge).
  void Point(bool atWall) {
    engine::Input::Get().SetCursorLockState(engine::CursorLockMode::None);
    // Screen y counts up from the bottom, so 1078 of 1080 is near the top.
    glm::vec2 at = atWall ? glm::vec2(960, 540) : glm::vec2(2, 1078);
    engine::InputEvent e;
    e.kind = engine::InputEvent::Kind::MouseMove;
    e.position = at;
    engine::Input::Get().Push(e);
  }

  // Reads the profile and not the controller, so the tests check what a renderer would be given.
  float focus() const { return profile->depthOfField.focusDistance; }
  // How far the ray through the screen's middle runs to the wall.
  static constexpr float kHit = 6.0f - 0.3f;

  InputManager* hub = nullptr;
  std::unique_ptr<engine::VolumeProfile> profile;
  DynamicDepthOfFieldController* dof = nullptr;
};

TEST_F(DepthOfFieldTest, TheFocusEasesToWhatThePointerHitsAndBlurStartsThere) {
  Point(true);
  world.Step();
  // The controller has found the profile's active override by the end of the first step.
  ASSERT_TRUE(dof->_depthOfField);
  // One frame: 10 + (6 - 10) x clamp01(1/60 x 8).
  EXPECT_NEAR(focus(), 10.0f + (kHit - 10.0f) * (8.0f / 60.0f), 1e-3f);
  // Each frame leaves 52/60 of the gap, so after 120 frames the 4.3 between 10 and 5.7 has shrunk
  // far below the tolerance.
  world.StepFrames(120);
  EXPECT_NEAR(focus(), kHit, 1e-3f);
  EXPECT_EQ(profile->depthOfField.blurStart, focus());
  // Over the wall's edge the ray hits nothing: the watch distance.
  Point(false);
  // With no hit the focus eases to the watch distance, 2 by default, instead of staying at the
  // last hit.
  world.StepFrames(120);
  EXPECT_NEAR(focus(), 2.0f, 1e-3f);
}

TEST_F(DepthOfFieldTest, WhileInspectingTheFocusApproachesTheWatchDistanceWhateverThePointerHits) {
  // The pointer rests on the wall for the whole test, so any change of focus comes from the
  // inspecting flag alone.
  Point(true);
  world.StepFrames(120);
  ASSERT_NEAR(focus(), kHit, 1e-3f);
  // The flag travels through the input hub's operation and is set at once, without a step in
  // between.
  hub->GetOperation<PickablesControllerOperation>()->InputWatchingObject(true);
  EXPECT_TRUE(dof->watched);
  world.StepFrames(120);
  EXPECT_NEAR(focus(), 2.0f, 1e-3f);
  EXPECT_EQ(profile->depthOfField.blurStart, focus());
  // Clearing the flag gives the pointer's hit its say again, though the mouse has not moved.
  hub->GetOperation<PickablesControllerOperation>()->InputWatchingObject(false);
  world.StepFrames(120);
  EXPECT_NEAR(focus(), kHit, 1e-3f);
}

TEST_F(DepthOfFieldTest, AProfileWithoutAnActiveOverrideIsLeftAlone) {
  // Switched off before the first step, so the controller never gets an override to write to and
  // the focus stays at exactly 10.
  profile->depthOfField.active = false;
  Point(true);
  world.StepFrames(10);
  EXPECT_EQ(dof->_depthOfField, nullptr);
  EXPECT_EQ(focus(), 10.0f);
}

// ---- MobileScreenOrientation ----

struct TiltCase {
  const char* name;
  // The two axes form a pair whose order does not matter.
  MotionAxial a1, a2;
  glm::vec3 acceleration;
  bool x, y, z;  // which angles move
  // Kept apart from the angles because the (x, x) row moves the target although no angle changes.
  bool touched;  // whether the target moves at all
};

TEST_F(ViewTest, TheAxisPairDecidesWhichTiltAnglesMove) {
  // No component is zero, so each rule that runs yields an angle that can be seen.
  const glm::vec3 tilted(0.5f, 0.5f, -0.5f);
  // Lying flat, the device gives the x and y rules nothing, while the z rule still yields an
  // angle.
  const glm::vec3 flat(0.0f, 0.0f, -1.0f);
  const TiltCase cases[] = {
      {"(None, None) leaves the target untouched", MotionAxial::None, MotionAxial::None, tilted, false, false,
       false, false},
      {"(y, None), the default", MotionAxial::y, MotionAxial::None, tilted, false, true, false, true},
      {"(None, x) in either order", MotionAxial::None, MotionAxial::x, tilted, true, false, false, true},
      {"(z, y)", MotionAxial::z, MotionAxial::y, tilted, false, true, true, true},
      {"(All, All)", MotionAxial::All, MotionAxial::All, tilted, true, true, true, true},
      {"(x, x) runs no rule", MotionAxial::x, MotionAxial::x, tilted, false, false, false, true},
      {"a flat device under (x, z): only z", MotionAxial::x, MotionAxial::z, flat, false, false, true, true},
      {"a flat device under (All, All): only z", MotionAxial::All, MotionAxial::All, flat, false, false, true,
       true},
  };
  for (const TiltCase& c : cases) {
    SCOPED_TRACE(c.name);
    Object* target = world.CreateObject("Target");
    // Off the origin on purpose: in the (x, x) row the angles stay 0, yet the write to the
    // position still shows as a change.
    target->transform().localPosition = {0.3f, 0.2f, 0.1f};
    const glm::vec3 start = target->transform().localPosition;
    auto* tilt = world.CreateObject("Tilt")->AddComponent<MobileScreenOrientation>();
    tilt->motionAxial1 = c.a1;
    tilt->motionAxial2 = c.a2;
    // The default mode turns the target without moving it; All also moves it, which is what the
    // touched check looks at.
    tilt->motionMode = MotionMode::All;
    tilt->tager = engine::Ref<Object>(target);
    Accelerate(c.acceleration);
    world.Step();
    const glm::vec3 t = tilt->m_tagerTransform;
    // An exact comparison with 0 works because an angle whose rule did not run keeps its starting
    // value.
    EXPECT_EQ(t.x != 0.0f, c.x) << t.x;
    EXPECT_EQ(t.y != 0.0f, c.y) << t.y;
    EXPECT_EQ(t.z != 0.0f, c.z) << t.z;
    EXPECT_EQ(target->transform().localPosition != start, c.touched);
    // Under (None, None) the component does not even take over the acceleration; under any other
    // pair it stores it unchanged.
    EXPECT_EQ(tilt->m_MobileOrientation == c.acceleration,
              c.a1 != MotionAxial::None || c.a2 != MotionAxial::None);
    world.Destroy(target);
    // The effect goes together with its target, and the step lets the removal finish before the
    // next row.
    world.Destroy(&tilt->object());
    world.Step();
  }
}

TEST_F(ViewTest, TheDefaultTiltTurnsTheTargetAboutItsVerticalAxisAsThePhoneTipsSideways) {
  Object* target = world.CreateObject("Card");
  auto* tilt = world.CreateObject("Tilt")->AddComponent<MobileScreenOrientation>();
  tilt->tager = engine::Ref<Object>(target);
  Accelerate({-1, 0, 0});
  world.Step();
  // A fifth of the way per frame to -(-1 x 35).
  EXPECT_NEAR(tilt->m_tagerTransform.y, 7.0f, 1e-4f);
  // The first frame goes 35 / 5 = 7 and leaves 28, and each later frame keeps four fifths of the
  // gap, so 600 frames are ample.
  world.StepFrames(600);
  EXPECT_NEAR(tilt->m_tagerTransform.y, 35.0f, 1e-3f);
  EXPECT_NEAR(engine::QuatToEuler(target->transform().localRotation).y, 35.0f, 0.5f);
  EXPECT_EQ(target->transform().localPosition, glm::vec3(0.0f)) << "rotation mode leaves the position";
  // With the flat device the Z rule runs only under pairs that name it: (y, None) leaves it.
  EXPECT_EQ(tilt->m_tagerTransform.z, 0.0f);
}

// ---- GyroPositionOffset ----

TEST_F(ViewTest, TheTextOffsetMovesByTheNormalisedAccelerationTimesTheScale) {
  Object* label = world.CreateObject("Label");
  auto* rt = label->AddComponent<engine::RectTransform>();
  // Set before the component is added, because the component records its origin at that moment.
  rt->SetAnchoredPosition({10, 20});
  label->AddComponent<engine::Text>()->SetText("倾斜");
  auto* gyro = label->AddComponent<GyroPositionOffset>();
  EXPECT_EQ(gyro->originPos, glm::vec3(10, 20, 0));
  Accelerate({2, 0, 0});  // normalised first: (1, 0, 0)
  // The unit direction times the default scale of 5 moves x from 10 to 15. Several frames show
  // that the offset is taken from the origin each time: adding it up would give 25 after three.
  world.StepFrames(3);
  EXPECT_EQ(rt->anchoredPosition(), glm::vec2(15, 20));
  EXPECT_EQ(gyro->offset, glm::vec3(5, 0, 0));
  Accelerate({0, 0.000001f, 0});  // too short to have a direction: back at the origin
  world.StepFrames(3);
  // Dividing by that tiny length would give the full direction (0, 1, 0) and push the label 5
  // away; a zero direction brings it back exactly.
  EXPECT_EQ(rt->anchoredPosition(), glm::vec2(10, 20));
  EXPECT_EQ(gyro->m_MobileOrientation, glm::vec3(0.0f));
}

// ---- VirtualCameraZoom ----

TEST_F(ViewTest, TheVirtualCameraZoomEasesTheLensAndComesBackWithoutASnap) {
  InputManager* hub = InputManager::Instance();
  Object* shot = world.CreateObject("Shot");
  auto* vcam = shot->AddComponent<engine::VirtualCamera>();
  // The lens is set before the zoom component is added, which reads it as the normal view.
  vcam->lens.fieldOfView = 60;
  auto* zoom = shot->AddComponent<VirtualCameraZoom>();
  EXPECT_EQ(zoom->virtualCamera(), vcam);
  EXPECT_EQ(zoom->originFieldView(), 60.0f);
  hub->GetOperation<CameraZoomOperation>()->Zoom();
  // The target changes at once; the lens itself moves in the physics steps.
  EXPECT_EQ(zoom->targetValue(), 30.0f);
  // One physics step of 0.02 s closes a tenth of the gap.
  engine::World& w = world;
  while (w.time.fixedTime < 0.019) w.Step();
  // The loop's limit of 0.019 lies just under one step, so exactly one has run: 60 - 30 x 0.1 =
  // 57.
  EXPECT_NEAR(vcam->lens.fieldOfView, 57.0f, 1e-3f);
  w.StepFrames(300);
  EXPECT_NEAR(vcam->lens.fieldOfView, 30.0f, 0.01f);
  hub->GetOperation<CameraZoomOperation>()->CancelZoom();
  // Half a second is about 25 physics steps: enough to leave 30, too few to arrive at 60.
  w.StepFrames(30);
  EXPECT_GT(vcam->lens.fieldOfView, 30.0f);
  EXPECT_LT(vcam->lens.fieldOfView, 60.0f) << "it eases back, never snapping";
}

// Zooming while the player carries something keeps the lens at its normal view.
TEST_F(ViewTest, TheVirtualCameraZoomKeepsTheNormalViewWhileCarrying) {
  world.fixedFrameDelta = 0.02;  // one physics step a frame
  Object* eye = world.CreateObject("Eye");
  eye->tag = engine::Camera::kMainTag;
  eye->AddComponent<engine::Camera>();
  eye->AddComponent<InteractiveMouseRay>();
  auto* vcam = eye->AddComponent<engine::VirtualCamera>();
  vcam->lens.fieldOfView = 60;
  auto* zoom = eye->AddComponent<VirtualCameraZoom>();
  // Both holding places are children of the eye, so they keep their place in front of the camera.
  Object* hands = world.CreateObject("Hands", eye);
  hands->transform().localPosition = {0, -0.3f, 0.8f};
  Object* watch = world.CreateObject("Watch", eye);
  watch->transform().localPosition = {0, 0, 0.5f};
  hands->AddComponent<PickablesController>()->watchPosTransform = engine::Ref<Object>(watch);
  Object* cup = world.CreateObject("Cup");
  // Straight ahead at 2, inside the interactive distance of 3, and without gravity so that it
  // stays under the ray.
  cup->transform().SetPosition({0, 0, 2});
  cup->AddComponent<engine::BoxCollider>()->size = glm::vec3(0.2f);
  cup->AddComponent<engine::Rigidbody>()->useGravity = false;
  cup->AddComponent<PickablesObject>()->generalConfig.interactiveDistance = 3;
  // The ray needs a step to find the cup before the click can act on it.
  world.Step();
  InputManager* hub = InputManager::Instance();
  hub->GetOperation<InteractiveClickOperation>()->InputClick();
  hub->GetOperation<PickablesControllerOperation>()->InputPickPutObject();
  world.Step();
  // If the pick-up had failed, the checks below would say nothing about carrying.
  ASSERT_TRUE(PickablesController::IsHoldObject());
  // The zoom input is the right mouse button, polled in the main phase as in play.
  engine::Input& in = engine::Input::Get();
  in.PressMouse(1);
  for (int i = 0; i < 20; ++i) {
    world.Step();
    // With one physics step a frame, each easing step is checked; a single one towards 30 would
    // already show 57.
    EXPECT_EQ(vcam->lens.fieldOfView, 60.0f);
  }
  EXPECT_EQ(zoom->targetValue(), 60.0f);
  // The button is let go for two frames so that the later press counts as a new one.
  in.ReleaseMouse(1);
  world.StepFrames(2);
  // Put down, the same input zooms.
  world.DestroyImmediate(cup);
  world.Step();
  ASSERT_FALSE(PickablesController::IsHoldObject());
  in.PressMouse(1);
  // Ten steps at a tenth each leave 30 + 30 x 0.9^10, about 40.5, clearly under 50.
  world.StepFrames(10);
  EXPECT_LT(vcam->lens.fieldOfView, 50.0f);
  in.ReleaseMouse(1);
}

TEST_F(ViewTest, TheEffectsReadTheirFieldsFromContent) {
  // Enums are written as numbers: mode 1 is Scale, axes 3 and 5 are x and z. The card's tager
  // names object id 2, the card itself, so the reference must resolve within the same load.
  engine::Json objects = engine::Json::parse(R"([
    {"id": 1, "name": "Cam", "components": [{"type": "Camera"},
      {"type": "PixelatedCamera", "mode": 1, "targetScreenSize": {"width": 320, "height": 180}, "screenScaleFactor": 4}]},
    {"id": 2, "name": "Card", "components": [{"type": "RectTransform"}, {"type": "MobileScreenOrientation",
      "motionAxial1": 3, "motionAxial2": 5, "motionMode": 1, "tager": {"object": 2},
      "setUp": {"sensitivity": 10, "maxturnSpeed": 20, "maxTilt": 25, "posRate": 2}, "ReversePosition": [-1, 1, 1]},
      {"type": "GyroPositionOffset", "scale": 8}]},
    {"id": 3, "name": "Focus", "components": [{"type": "DynamicDepthOfFieldController", "watchDistance": 1.5, "focusSpeed": 4}]}
  ])");
  engine::LoadObjects(world, objects, &world.CreateScene("Authored"), nullptr, "test");
  auto* pixels = world.FindObject("Cam")->GetComponent<PixelatedCamera>();
  EXPECT_EQ(pixels->mode, PixelScreenMode::Scale);
  EXPECT_EQ(pixels->targetScreenSize.width, 320);
  EXPECT_EQ(pixels->screenScaleFactor, 4u);
  auto* tilt = world.FindObject("Card")->GetComponent<MobileScreenOrientation>();
  EXPECT_EQ(tilt->motionAxial1, MotionAxial::x);
  EXPECT_EQ(tilt->motionAxial2, MotionAxial::z);
  EXPECT_EQ(tilt->motionMode, MotionMode::Postion);
  EXPECT_EQ(tilt->tager.get(), world.FindObject("Card"));
  EXPECT_EQ(tilt->setUp.maxTilt, 25.0f);
  EXPECT_EQ(tilt->ReversePosition, glm::vec3(-1, 1, 1));
  EXPECT_EQ(world.FindObject("Card")->GetComponent<GyroPositionOffset>()->scale, 8.0f);
  EXPECT_EQ(world.FindObject("Focus")->GetComponent<DynamicDepthOfFieldController>()->watchDistance, 1.5f);
  // 9 is no axis, and loading must fail with a content error instead of keeping the value.
  engine::Json bad = engine::Json::parse(
      R"([{"id": 1, "name": "Bad", "components": [{"type": "MobileScreenOrientation", "motionAxial1": 9}]}])");
  EXPECT_THROW(engine::LoadObjects(world, bad, &world.CreateScene("Bad"), nullptr, "bad"),
               engine::ContentError);
}

}  // namespace
