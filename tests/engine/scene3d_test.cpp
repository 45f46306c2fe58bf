// The 3D scene layer: cameras, mesh renderers and lights, and the pass that draws them, counted by
// the null renderer.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <glm/gtc/quaternion.hpp>
#include <memory>
#include <string>
#include <vector>

#include "common/test_paths.h"
#include "engine/data/archive.h"
#include "engine/data/asset.h"
#include "engine/data/content.h"
#include "engine/data/scene_file.h"
#include "engine/input/input.h"
#include "engine/register.h"
#include "engine/render/line_renderer.h"
#include "engine/render/null_renderer.h"
#include "engine/render/post_process.h"
#include "engine/render/render_texture.h"
#include "engine/render/scene_components.h"
#include "engine/render/scene_pass.h"
#include "engine/render/system.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_renderer.h"

namespace engine {
namespace {

// Fixture that runs the scene pass without a GPU. A test builds cameras, boxes and lights in `w`
// and calls `w.Step()`. The render system then runs its drawers, the first of which calls
// `pass.Draw()`, and `renderer` keeps a record of that frame's passes, draws, lights and counts
// for the test to read. Nothing reaches that record before a Step, so a change to a component
// shows up only after the next one.
class Scene3dTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterEngineTypes();
    // Screen is one object shared by the whole process and a test may resize it, as the ray test
    // does with 800x600, so the size is set again before each test.
    Screen::Get().SetSize(1280, 720);
    render.AddDrawer([this](Renderer&) { pass.Draw(); });
    w.AddSystem(&render);
    box = MeshAsset::Create(MakeBox(), "Box");
  }

  // Euler angles are in degrees. At zero rotation the camera looks along +z, so an object at z = 5
  // is in front of it. The planes are set here so that tests can rely on 0.1 and 100 whatever the
  // component's defaults are.
  Camera* AddCamera(const std::string& name, glm::vec3 position, glm::vec3 euler = glm::vec3(0.0f)) {
    Object* o = w.CreateObject(name);
    o->transform().localPosition = position;
    o->transform().SetLocalEulerAngles(euler);
    auto* c = o->AddComponent<Camera>();
    c->nearClipPlane = 0.1f;
    c->farClipPlane = 100.0f;
    return c;
  }

  // All boxes share the one mesh, a cube 1 unit wide, so `scale` is also the box's size in world
  // units. An alpha below 1 makes the material transparent, which moves the box into the later,
  // back-to-front part of the frame. The renderer is returned so that a test can change it before
  // the Step.
  MeshRenderer* AddBox(const std::string& name, glm::vec3 position, float alpha = 1.0f,
                       glm::vec3 scale = glm::vec3(1.0f)) {
    Object* o = w.CreateObject(name);
    o->transform().localPosition = position;
    o->transform().localScale = scale;
    auto* r = o->AddComponent<MeshRenderer>();
    r->mesh = Ref<MeshAsset>(box);
    MeshMaterial m;
    m.color.a = alpha;
    r->materials.push_back(m);
    return r;
  }

  // Directional lights are made here too. They light the scene by their rotation, so the tests
  // pass a zero position and range for them.
  Light* AddLight(LightType type, glm::vec3 position, float range) {
    Object* o = w.CreateObject("Light");
    o->transform().localPosition = position;
    auto* l = o->AddComponent<Light>();
    l->type = type;
    l->range = range;
    return l;
  }

  // The z of each drawn object in the frame's first camera, in draw order.
  std::vector<float> DrawnDepths(int camera = 1) const {
    // Cameras are numbered from 1 in the order they draw. The recorded position is in world space,
    // so its z equals the depth only for a camera at the origin without rotation, which is how the
    // tests that call this place theirs.
    std::vector<float> out;
    for (const auto& d : renderer.draws())
      if (d.camera == camera) out.push_back(d.position.z);
    return out;
  }

  World w;
  // Declared before `pass` and `render` because both are constructed from it, and members are
  // built in the order of declaration.
  NullRenderer renderer{{1280, 720}};
  ScenePass pass{renderer};
  RenderSystem render{renderer, nullptr};
  MeshAsset* box = nullptr;
  // Written by the extra drawer of the render texture test during a Step and compared with the
  // target's own texture afterwards.
  Texture shownTexture;
};

TEST_F(Scene3dTest, CullsWhatTheCameraCannotSeeAndDrawsTheRestFrontToBack) {
  AddCamera("Eye", {0, 0, 0});
  struct Case {
    const char* name;
    glm::vec3 position;
    glm::vec3 scale;
    bool seen;
  };
  // Each rejected box lies outside for one clear reason. The edge box is 4 wide around x = 5.5, so
  // it spans 3.5 to 7.5 and only its inner part is in view. The floor is 40 deep around z = -10,
  // so it runs from -30 to 10 and passes under the eye.
  const Case cases[] = {
      {"far ahead", {0, 0, 9}, glm::vec3(1), true},
      {"near ahead", {0, 0, 3}, glm::vec3(1), true},
      {"middle", {0.5f, 0.5f, 6}, glm::vec3(1), true},
      {"behind", {0, 0, -5}, glm::vec3(1), false},
      {"beyond the far plane", {0, 0, 150}, glm::vec3(1), false},
      {"off to the side", {50, 0, 5}, glm::vec3(1), false},
      {"above the view", {0, 40, 10}, glm::vec3(1), false},
      {"at the edge, half in view", {5.5f, 0, 5}, glm::vec3(4, 1, 1), true},
      // Its centre is behind the eye, but it reaches in front: culling by the centre alone would drop it.
      {"a floor under the eye, centred behind it", {0, -1, -10}, glm::vec3(40, 0.1f, 40), true},
  };
  for (const Case& c : cases) AddBox(c.name, c.position, 1.0f, c.scale);
  w.Step();

  int seen = 0;
  for (const Case& c : cases) {
    // A draw is matched to its case by position, so no two cases may share one.
    bool drawn = std::any_of(
        renderer.draws().begin(), renderer.draws().end(),
        [&](const NullRenderer::Draw& d) { return glm::length(d.position - c.position) < 1e-4f; });
    EXPECT_EQ(drawn, c.seen) << c.name;
    seen += c.seen ? 1 : 0;
  }
  // Five of the nine boxes are in view, so 5 draws and 4 culled are expected. The totals also
  // catch a box drawn twice, which the search by position would miss.
  const RenderStats& stats = renderer.frameStats();
  EXPECT_EQ(stats.meshDraws, seen);
  EXPECT_EQ(stats.culled, int(std::size(cases)) - seen);
  // Nearest first along the view: the floor (its box starts behind the eye) and the edge box lead.
  std::vector<float> depths = DrawnDepths();
  // Must stop the test on a mismatch, since the next checks step two places into the list and read
  // its last element.
  ASSERT_EQ(depths.size(), size_t(seen));
  // The first two entries are skipped because the order follows the boxes' nearest extent and not
  // their centres: the floor and the edge box have centres at z = -10 and 5, yet both come before
  // the crate at 3.
  EXPECT_TRUE(std::is_sorted(depths.begin() + 2, depths.end())) << "3, 6, 9 in depth order";
  EXPECT_EQ(depths.back(), 9.0f);
}

// Line renderers are drawn by every camera that sees their layer, after the meshes; a line of fewer
// than two points, or a disabled one, draws nothing.
TEST_F(Scene3dTest, LineRenderersAreDrawnAsRibbonsInTheCamerasThatSeeThem) {
  Camera* eye = AddCamera("Eye", {0, 0, 0});
  AddBox("crate", {0, 0, 5});
  // Adds a line on an object of its own. The points are world positions, as `useWorldSpace` is
  // left at its default.
  auto line = [this](const std::string& name, std::vector<glm::vec3> points, int layer = 0) {
    Object* o = w.CreateObject(name);
    o->layer = layer;
    auto* l = o->AddComponent<LineRenderer>();
    l->SetPositions(std::move(points));
    return l;
  };
  line("curve", {{-1, 0, 4}, {0, 1, 4}, {1, 0, 4}});
  line("dot", {{0, 0, 4}});
  line("hidden layer", {{-1, 0, 4}, {1, 0, 4}}, 5);
  line("off", {{-1, 0, 4}, {1, 0, 4}})->SetEnabled(false);
  // Layer n is bit n of the mask, so this camera sees every layer but 5. The line on layer 5 has
  // two valid points, so the mask alone keeps it out.
  eye->cullingMask = ~(1u << 5);
  w.Step();
  const RenderStats& stats = renderer.frameStats();
  EXPECT_EQ(stats.meshDraws, 1);
  EXPECT_EQ(stats.lineStrips, 1);
  // The curve's three points make two segments, which gives 4 triangles on top of the cube's 12. A
  // strip wrongly drawn for one of the other lines would raise this sum.
  EXPECT_EQ(stats.triangles, 12 + 4) << "the box and two segments of two triangles";
}

// Needs no renderer or Step: `WorldPositions()` works from the transform as it is at the time of
// the call.
TEST(LineRenderer, PointsInTheObjectsSpaceMoveWithIt) {
  World w;
  Object* o = w.CreateObject("Line");
  o->transform().localPosition = {0, 2, 0};
  o->transform().localScale = {0.5f, 1, 1};
  auto* l = o->AddComponent<LineRenderer>();
  l->SetPositions({{2, 0, 0}, {4, 1, 0}});
  EXPECT_EQ(l->WorldPositions(), (std::vector<glm::vec3>{{2, 0, 0}, {4, 1, 0}})) << "world space by default";
  l->useWorldSpace = false;
  // Scale is applied before the offset: (2, 0) becomes (2 * 0.5, 0 + 2) = (1, 2), and (4, 1)
  // becomes (2, 3). These values are exact in binary floating point, so plain equality is enough.
  EXPECT_EQ(l->WorldPositions(), (std::vector<glm::vec3>{{1, 2, 0}, {2, 3, 0}}));
}

TEST_F(Scene3dTest, TransparentObjectsComeAfterTheOpaqueOnesFurthestFirst) {
  AddCamera("Eye", {0, 0, 0});
  AddBox("glass near", {0, 0, 4}, 0.5f);
  AddBox("wall far", {0, 0, 10});
  AddBox("glass far", {0, 0, 8}, 0.5f);
  AddBox("crate near", {0, 0, 3});
  w.Step();
  // Opaque boxes come first, nearest first (3, 10), then the glass, furthest first (8, 4).
  // Blending needs what lies behind to be drawn already, so the wall at 10 comes before the glass
  // at 8. The boxes were added as 4, 10, 8, 3, so creation order cannot give this result.
  EXPECT_EQ(DrawnDepths(), (std::vector<float>{3, 10, 8, 4}));
}

TEST_F(Scene3dTest, EveryEnabledCameraDrawsInDepthOrderWithItsOwnLayers) {
  // The overlay is created before the world camera but has the higher depth, so the expected order
  // can only come from `depth`.
  Camera* overlay = AddCamera("Overlay", {0, 0, 0});
  overlay->depth = 5;
  // This mask and the world camera's are exact complements, so each box is drawn by one camera and
  // by no other.
  overlay->cullingMask = 1u << 8;
  overlay->clearFlags = CameraClear::Depth;
  Camera* world = AddCamera("World", {0, 0, 0});
  world->depth = -1;
  world->cullingMask = ~(1u << 8);
  Camera* off = AddCamera("Off", {0, 0, 0});
  off->SetEnabled(false);
  Camera* hidden = AddCamera("Hidden", {0, 0, 0});
  hidden->object().SetActive(false);
  AddBox("scenery", {0, 0, 5});
  AddBox("held item", {0, 0, 2})->object().layer = 8;
  w.Step();

  EXPECT_EQ(renderer.frameStats().cameras, 2);
  EXPECT_EQ(DrawnDepths(1), (std::vector<float>{5})) << "the world camera (depth -1) first, without layer 8";
  EXPECT_EQ(DrawnDepths(2), (std::vector<float>{2})) << "then the overlay with layer 8 only";
  EXPECT_EQ(renderer.frameStats().culled, 0) << "another layer is not counted as culled";
  // The list leaves out the disabled camera and the one on an inactive object, and it has the same
  // depth order as the drawing.
  std::vector<Camera*> all = Camera::allCameras();
  ASSERT_EQ(all.size(), 2u);
  EXPECT_EQ(all[0], world);
  EXPECT_EQ(all[1], overlay);
}

TEST_F(Scene3dTest, DisabledRenderersAndInactiveObjectsAreNotDrawn) {
  AddCamera("Eye", {0, 0, 0});
  AddBox("shown", {0, 0, 5});
  AddBox("switched off", {0, 0, 6})->SetEnabled(false);
  AddBox("inactive", {0, 0, 7})->object().SetActive(false);
  // The object and its renderer stay active here; only the mesh is missing, and the pass has to
  // skip it without failing.
  MeshRenderer* empty = AddBox("no mesh", {0, 0, 8});
  empty->mesh = nullptr;
  MeshRenderer* gone = AddBox("destroyed", {0, 0, 9});
  // Destroyed before the first Step, so the box must not appear even in the frame that follows
  // directly.
  w.Destroy(&gone->object());
  w.Step();
  EXPECT_EQ(DrawnDepths(), (std::vector<float>{5}));
}

TEST_F(Scene3dTest, MainCameraIsTheEnabledOneTaggedMainCamera) {
  EXPECT_EQ(Camera::main(), nullptr);
  Camera* untagged = AddCamera("Untagged", {0, 0, 0});
  EXPECT_EQ(Camera::main(), nullptr) << "a camera is not the main one without the tag";
  Camera* first = AddCamera("First", {0, 0, 0});
  first->object().tag = "MainCamera";
  Camera* second = AddCamera("Second", {0, 0, 0});
  second->object().tag = "MainCamera";
  // With two enabled cameras tagged, the one created first wins.
  EXPECT_EQ(Camera::main(), first);
  first->SetEnabled(false);
  EXPECT_EQ(Camera::main(), second) << "a disabled camera is passed over";
  second->object().SetActive(false);
  EXPECT_EQ(Camera::main(), nullptr) << "so is one on an inactive object";
  // Made active again before it is destroyed; otherwise the null result below would only repeat
  // the inactive case. `first` is still disabled, so nothing can take its place.
  second->object().SetActive(true);
  w.Destroy(&second->object());
  EXPECT_EQ(Camera::main(), nullptr) << "a destroyed one is gone at once";
  (void)untagged;
}

TEST_F(Scene3dTest, ViewportAndScreenRaysGoThroughWhatTheCameraShows) {
  Screen::Get().SetSize(800, 600);
  // Moved and turned on two axes, so that a mix-up of world and camera space, or a lost offset,
  // cannot cancel out.
  Camera* cam = AddCamera("Eye", {1, 2, 3}, {20, 30, 0});
  Ray centre = cam->ViewportCenterRay();
  glm::vec3 forward = cam->transform().forward();
  EXPECT_NEAR(glm::dot(centre.direction, forward), 1.0f, 1e-4f);
  // Rays start on the near plane, not at the eye: the origin is expected `nearClipPlane` along the
  // forward axis from the camera's position.
  EXPECT_NEAR(glm::length(centre.origin - (cam->transform().position() + forward * cam->nearClipPlane)), 0.0f,
              1e-3f);

  Ray screenCentre = cam->ScreenPointToRay({400, 300});
  EXPECT_NEAR(glm::dot(screenCentre.direction, centre.direction), 1.0f, 1e-5f);

  // A point seen on screen, and the ray back through that pixel, meet again.
  const glm::vec3 points[] = {{3, 1, 8}, {-2, 0, 10}, {1, 4, 6}};
  for (const glm::vec3& p : points) {
    // x and y are pixels, and z is positive for a point in front of the camera. The check on z
    // matters because a point behind the eye could also project to a pixel.
    glm::vec3 s = cam->WorldToScreenPoint(p);
    ASSERT_GT(s.z, 0.0f);
    Ray r = cam->ScreenPointToRay({s.x, s.y});
    glm::vec3 d = p - r.origin;
    // `d` minus its part along the ray is the offset at right angles to it, so its length is the
    // distance from the point to the ray.
    EXPECT_LT(glm::length(d - r.direction * glm::dot(d, r.direction)), 1e-3f);
  }
  // The bottom-left corner of the screen looks down and to the left.
  Ray corner = cam->ScreenPointToRay({0, 0});
  // Undoing the camera's rotation turns the world direction into camera space, where negative x is
  // left and negative y is down. Screen pixels thus count from the bottom-left with y going up.
  glm::vec3 local = glm::inverse(cam->transform().rotation()) * corner.direction;
  EXPECT_LT(local.x, 0.0f);
  EXPECT_LT(local.y, 0.0f);

  // A camera drawing into a target measures its pixels there, not on the screen.
  cam->SetTargetTexture(renderer.CreateRenderTarget(256, 144), {256, 144});
  // (128, 72) is the middle of a 256x144 target. Measured against the 800x600 screen it would lie
  // well down to the left, and the ray would miss the forward axis.
  Ray targetCentre = cam->ScreenPointToRay({128, 72});
  EXPECT_NEAR(glm::dot(targetCentre.direction, forward), 1.0f, 1e-5f);
}

TEST_F(Scene3dTest, LitDrawsGetTheNearestLocalLightsThatReachThem) {
  AddCamera("Eye", {0, 0, 0});
  AddBox("lit", {0, 0, 10});
  MeshRenderer* unlit = AddBox("unlit", {0, 0, 20});
  unlit->materials[0].shader = "Unlit/Color";
  // Distances from the box's surface (it is 1 wide): 1, 2, 3, 4, 5; one out of its range; one off.
  AddLight(LightType::Point, {0, 1.5f, 10}, 10);
  AddLight(LightType::Spot, {0, 0, 6.5f}, 10);
  AddLight(LightType::Point, {3.5f, 0, 10}, 10);
  AddLight(LightType::Point, {0, -4.5f, 10}, 10);
  AddLight(LightType::Point, {5.5f, 0, 10}, 10);
  AddLight(LightType::Point, {0, 2, 10}, 1.0f);  // 1.5 away, reaches 1
  // Only 0.3 from the box's surface, so it would lead the list if disabled lights were counted.
  AddLight(LightType::Point, {0, 0.8f, 10}, 10)->SetEnabled(false);
  AddLight(LightType::Directional, {0, 0, 0}, 0);
  w.Step();

  ASSERT_EQ(renderer.draws().size(), 2u);
  // Opaque draws go front to back, so the lit box at z = 10 is draw 0 and the unlit one at z = 20
  // is draw 1.
  const auto& lit = renderer.draws()[0];
  ASSERT_EQ(lit.lights.size(), size_t(kMaxLocalLights));
  // Five enabled local lights reach the box, and the one at x = 5.5 is the furthest, so it is the
  // one the cap drops. The directional light does not take up a place in this list.
  std::vector<glm::vec3> want = {{0, 1.5f, 10}, {0, 0, 6.5f}, {3.5f, 0, 10}, {0, -4.5f, 10}};
  for (size_t i = 0; i < want.size(); ++i) EXPECT_EQ(lit.lights[i], want[i]) << "nearest first, light " << i;
  // Distance is not the reason for the empty list: the first light is about 9.55 from this box's
  // surface (1 down, 9.5 along z) and reaches 10. The shader alone decides it.
  EXPECT_TRUE(renderer.draws()[1].lights.empty()) << "an unlit material is given no lights";
}

TEST_F(Scene3dTest, TheBrightestDirectionalLightLightsTheScene) {
  AddCamera("Eye", {0, 0, 0});
  AddBox("box", {0, 0, 5});
  w.Step();
  EXPECT_EQ(renderer.lighting().color, glm::vec3(0.0f)) << "no directional light: only the ambient term";

  // The dimmer light is created first, so picking the first one found would fail the test.
  Light* dim = AddLight(LightType::Directional, {0, 0, 0}, 0);
  dim->intensity = 0.3f;
  Light* sun = AddLight(LightType::Directional, {0, 0, 0}, 0);
  sun->intensity = 0.9f;
  sun->color = {1, 0.5f, 0.25f};
  sun->transform().SetLocalEulerAngles({90, 0, 0});
  w.Step();
  // Colour and intensity arrive as separate values; the colour is not multiplied by 0.9
  // beforehand.
  EXPECT_EQ(renderer.lighting().color, sun->color);
  EXPECT_FLOAT_EQ(renderer.lighting().intensity, 0.9f);
  EXPECT_NEAR(renderer.lighting().direction.y, -1.0f, 1e-5f) << "pitched 90 down, it shines straight down";
}

TEST_F(Scene3dTest, OnlyAShadowedDirectionalLightDrawsTheCastersIntoAShadowMap) {
  AddCamera("Eye", {0, 0, 0});
  AddBox("caster", {0, 0, 5});
  // A box out of view can still throw a shadow into it, so casters must not be culled by the
  // camera.
  AddBox("behind the eye, still casting", {0, 0, -5});
  AddBox("no shadow", {0, 0, 7})->castShadows = false;
  Light* sun = AddLight(LightType::Directional, {0, 0, 0}, 0);
  w.Step();
  EXPECT_EQ(renderer.frameStats().shadowCasters, 0);
  EXPECT_FALSE(renderer.shadowsReady());

  sun->shadows = true;
  w.Step();
  EXPECT_EQ(renderer.frameStats().shadowCasters, 2) << "every caster, seen by the camera or not";
  EXPECT_TRUE(renderer.shadowsReady());
  // A shadowed light that is not the brightest casts nothing.
  sun->intensity = 0.2f;
  // The scene's one directional light is chosen by brightness before its shadow flag is looked at.
  // At 0.8 against 0.2 the new light wins, and as it has no shadows, the count goes back from 2 to
  // 0.
  AddLight(LightType::Directional, {0, 0, 0}, 0)->intensity = 0.8f;
  w.Step();
  EXPECT_EQ(renderer.frameStats().shadowCasters, 0);
  EXPECT_EQ(renderer.frameStats().rejected, 0);
}

TEST_F(Scene3dTest, ComponentsReadTheirFieldsFromContent) {
  auto source = std::make_shared<MemorySource>();
  // A single triangle. Content refers to it as "props/Cube", without the extension.
  source->files["props/Cube.obj"] = "v 0 0 0\nv 1 0 0\nv 0 1 0\nf 1 2 3\n";
  // Has to come before `LoadObjects`, which resolves the mesh path through this shared object
  // while loading.
  Assets::Get().SetSource(source);
  // The values are chosen to differ from each other where they can, so a field read from the wrong
  // key shows. The mask 4294967040 is 0xffffff00, every layer but 0 to 7; it is above the signed
  // 32-bit range, so it must be read as unsigned.
  Json objects = Json::parse(R"([
    {"id": 1, "name": "Cam", "tag": "MainCamera", "components": [{"type": "Camera", "fieldOfView": 45,
      "nearClipPlane": 0.05, "farClipPlane": 80, "rect": [0, 0, 0.5, 1], "clearFlags": 1,
      "backgroundColor": [0.1, 0.2, 0.3, 1], "depth": 2, "cullingMask": 4294967040, "orthographic": true,
      "orthographicSize": 3}]},
    {"id": 2, "name": "Lamp", "components": [{"type": "Light", "lightType": 0, "color": [1, 0.5, 0],
      "intensity": 2, "range": 7, "spotAngle": 40, "shadows": true}]},
    {"id": 3, "name": "Cube", "layer": 4, "components": [{"type": "MeshRenderer", "mesh": "props/Cube",
      "materials": [{"shader": "Unlit/Color", "color": [0, 1, 0, 0.5]}], "castShadows": false}]}
  ])");
  LoadObjects(w, objects, &w.CreateScene("Authored"), nullptr, "test");

  Camera* cam = Camera::main();
  ASSERT_TRUE(cam);
  EXPECT_EQ(cam->fieldOfView, 45.0f);
  EXPECT_EQ(cam->nearClipPlane, 0.05f);
  EXPECT_EQ(cam->farClipPlane, 80.0f);
  EXPECT_EQ(cam->rect, glm::vec4(0, 0, 0.5f, 1));
  EXPECT_EQ(cam->clearFlags, CameraClear::Depth);
  EXPECT_EQ(cam->backgroundColor, glm::vec4(0.1f, 0.2f, 0.3f, 1));
  EXPECT_EQ(cam->depth, 2.0f);
  EXPECT_EQ(cam->cullingMask, 0xffffff00u);
  EXPECT_TRUE(cam->orthographic);
  EXPECT_EQ(cam->orthographicSize, 3.0f);

  auto* lamp = w.FindObject("Lamp")->GetComponent<Light>();
  EXPECT_EQ(lamp->type, LightType::Spot);
  EXPECT_EQ(lamp->color, glm::vec3(1, 0.5f, 0));
  EXPECT_EQ(lamp->intensity, 2.0f);
  EXPECT_EQ(lamp->range, 7.0f);
  EXPECT_EQ(lamp->spotAngle, 40.0f);
  EXPECT_TRUE(lamp->shadows);

  auto* cube = w.FindObject("Cube")->GetComponent<MeshRenderer>();
  ASSERT_TRUE(cube->mesh);
  EXPECT_EQ(cube->mesh->data().triangleCount(), 1u);
  ASSERT_EQ(cube->materials.size(), 1u);
  EXPECT_EQ(cube->materials[0].shader, "Unlit/Color");
  // Follows from the alpha of 0.5 in the material's colour; the content has no separate flag for
  // it.
  EXPECT_TRUE(cube->materials[0].transparent());
  EXPECT_FALSE(cube->castShadows);
}

TEST_F(Scene3dTest, BadFieldsAreContentErrorsNamingTheField) {
  struct Case {
    const char* component;
    const char* field;
  };
  // Each component has one fault, and the second text must occur in the error. The near and far
  // planes are checked as a pair, and the far one is named. A mask of -1 is refused, not taken as
  // all layers, and an unknown key such as "colour" is an error, not ignored.
  const Case cases[] = {
      {R"({"type": "Light", "lightType": 3})", "lightType"},
      {R"({"type": "Light", "spotAngle": 180})", "spotAngle"},
      {R"({"type": "Light", "range": -1})", "range"},
      {R"({"type": "Camera", "clearFlags": 5})", "clearFlags"},
      {R"({"type": "Camera", "fieldOfView": 0})", "fieldOfView"},
      {R"({"type": "Camera", "nearClipPlane": 2, "farClipPlane": 1})", "farClipPlane"},
      {R"({"type": "Camera", "cullingMask": -1})", "cullingMask"},
      {R"({"type": "MeshRenderer", "materials": [{"shader": "Lit/Shiny"}]})", "shader"},
      {R"({"type": "MeshRenderer", "materials": [{"colour": [1, 1, 1, 1]}]})", "colour"},
  };
  for (const Case& c : cases) {
    // Builds an array with one object that holds the case's component. Every case uses the same id
    // and name, which also relies on the failed load before it having left nothing in the world.
    Json objects = Json::array(
        {{{"id", 1}, {"name", "Thing"}, {"components", Json::array({Json::parse(c.component)})}}});
    try {
      LoadObjects(w, objects, &w.CreateScene("Bad"), nullptr, "bad.json");
      // Reached only when the load did not throw. It records the failure and lets the loop go on
      // to the other cases.
      ADD_FAILURE() << c.component << " loaded";
    } catch (const ContentError& e) {
      EXPECT_NE(std::string(e.what()).find(c.field), std::string::npos) << e.what();
    }
    // Loading is all or nothing: the object itself is valid, but a bad component must take it away
    // too.
    EXPECT_EQ(w.FindObject("Thing"), nullptr) << "nothing is left behind";
  }
}

// A camera drawing into a render texture: the scene pass makes the target (point-filtered, with depth)
// on the renderer, a raw image shows its colour buffer, and a released texture gives its target back.
TEST_F(Scene3dTest, ARenderTextureIsDrawnIntoShownByARawImageAndLetGoWhenReleased) {
  Camera* screen = AddCamera("Screen", {0, 0, 0});
  // The camera into the texture keeps depth 0 and so draws before this one, which means the
  // picture is finished by the time the screen is drawn.
  screen->depth = 1;
  Camera* small = AddCamera("Small", {0, 0, 0});
  AddBox("box", {0, 0, 5});
  RenderTexture* texture = RenderTexture::Create(256, 144, 24, Texture2D::FilterMode::Point, "Pixels");
  small->SetTargetTexture(texture);
  EXPECT_EQ(small->targetSize(), glm::ivec2(256, 144));
  Object* ui = w.CreateObject("Display");
  ui->AddComponent<RectTransform>();
  auto* raw = ui->AddComponent<RawImage>();
  raw->SetTexture(texture->texture());

  UiRenderer uiRenderer(renderer);
  // Added after the fixture's drawer. It captures locals by reference, so the world must not be
  // stepped once the test body has ended. In the second Step it runs with the image's texture
  // already empty, so `Resolve` must cope with that too.
  render.AddDrawer([&](Renderer&) {
    UiTexture picture;
    picture.kind = UiTexture::Kind::Picture;
    picture.texture = raw->texture.get();
    picture.key = 1;
    shownTexture = uiRenderer.Resolve(picture);
  });
  w.Step();
  ASSERT_EQ(renderer.passes().size(), 2u);
  const auto& into = renderer.passes()[0];  // depth 0 first
  ASSERT_NE(into.target, 0u);
  EXPECT_EQ(into.size, glm::ivec2(256, 144));
  // A target of 0 stands for the screen.
  EXPECT_EQ(renderer.passes()[1].target, 0u);
  const RenderTargetInfo* info = renderer.FindRenderTarget(RenderTarget{into.target});
  ASSERT_TRUE(info);
  EXPECT_EQ(info->options.filter, TextureFilter::Point);
  EXPECT_TRUE(info->options.depth);
  EXPECT_EQ(shownTexture, info->texture) << "the raw image shows the camera's picture";
  EXPECT_EQ(renderer.frameStats().rejected, 0);

  // Released: the camera falls back to the screen, the image shows nothing, the target is let go.
  texture->Release();
  EXPECT_FALSE(raw->texture);
  w.Step();
  EXPECT_FALSE(renderer.FindRenderTarget(RenderTarget{into.target}));
  EXPECT_EQ(renderer.targetCount(), 0);
  EXPECT_EQ(pass.heldTargets(), 0u);
}

// Depth of field: a post-processing camera under a volume whose profile has an active override draws into
// a picture with a depth texture and blurs it onto the screen with the override's distances.
TEST_F(Scene3dTest, DepthOfFieldBlursAPostProcessingCamerasPictureByTheVolumesOverride) {
  Camera* cam = AddCamera("Eye", {0, 0, 0});
  AddBox("box", {0, 0, 5});
  auto* profile = w.CreateObject("Holder")->AddComponent<Volume>();
  // The test keeps ownership and the volume gets only a Ref, so the override can be edited between
  // frames through `owned`.
  auto owned = std::make_unique<VolumeProfile>();
  owned->depthOfField = {true, 2.5f, 3.0f, 4.0f, 5.0f};
  profile->profile = Ref<VolumeProfile>(owned.get());

  w.Step();
  EXPECT_TRUE(renderer.postPasses().empty()) << "the camera does not post-process";
  // Both sides are needed: the camera must ask for post-processing and a volume must offer an
  // active override. The frame before had only the second.
  cam->postProcessing = true;
  w.Step();
  ASSERT_EQ(renderer.postPasses().size(), 1u);
  const auto& dof = renderer.postPasses()[0];
  EXPECT_EQ(dof.destination, 0u);
  EXPECT_EQ(dof.params.focusDistance, 2.5f);
  EXPECT_EQ(dof.params.blurStart, 3.0f);
  EXPECT_EQ(dof.params.nearClip, cam->nearClipPlane);
  ASSERT_EQ(renderer.passes().size(), 1u);
  // The camera's picture is the blur's source, and the blur alone writes to the screen. The
  // picture is as large as the screen, so no detail is lost on the way.
  EXPECT_EQ(renderer.passes()[0].target, dof.source);
  EXPECT_EQ(renderer.passes()[0].size, glm::ivec2(1280, 720));
  EXPECT_TRUE(renderer.FindRenderTarget(RenderTarget{dof.source})->options.depthTexture);
  EXPECT_EQ(renderer.frameStats().rejected, 0);

  // An inactive override (or no volume) draws straight to the screen again.
  owned->depthOfField.active = false;
  w.Step();
  EXPECT_TRUE(renderer.postPasses().empty());
  EXPECT_EQ(renderer.passes()[0].target, 0u);
  // The volume is switched off before the override is made active again, so in the last frame the
  // disabled volume is the only thing that can prevent the blur.
  profile->SetEnabled(false);
  owned->depthOfField.active = true;
  w.Step();
  EXPECT_TRUE(renderer.postPasses().empty());
}

TEST_F(Scene3dTest, AVolumeProfileReadsItsDepthOfFieldFromContent) {
  auto source = std::make_shared<MemorySource>();
  source->files["volumes/Room.json"] = R"({"type": "VolumeProfile", "depthOfField": {"active": true,
    "focusDistance": 2, "blurStart": 2, "blurRange": 5, "maxRadius": 8}})";
  source->files["volumes/Bad.json"] = R"({"type": "VolumeProfile", "depthOfField": {"maxRadius": -1}})";
  Assets::Get().SetSource(source);
  auto* p = Assets::Get().Load<VolumeProfile>("volumes/Room");
  ASSERT_TRUE(p);
  ASSERT_TRUE(p->TryGetDepthOfField());
  EXPECT_EQ(p->TryGetDepthOfField()->blurRange, 5.0f);
  EXPECT_EQ(p->TryGetDepthOfField()->maxRadius, 8.0f);
  // The throwing form of the load is used so that the test sees the error itself. A negative
  // radius must be refused while the file is read, before a profile with that value can reach a
  // frame.
  EXPECT_THROW(Assets::Get().LoadOrThrow("volumes/Bad", nullptr), ContentError);
}

}  // namespace
}  // namespace engine
