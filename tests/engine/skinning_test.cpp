// Skinned meshes: skins, weights and clips read from glTF (a hand-written file in glTF's own space, and
// the writer's round trip), the bones made as objects, the vertices bent by them, and the drawing step
// bending after LateUpdate.
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <glm/gtc/matrix_transform.hpp>
#include <memory>
#include <string>
#include <vector>

#include "common/temp_dir.h"
#include "engine/animation/animator.h"
#include "engine/data/asset.h"
#include "engine/data/content.h"
#include "engine/register.h"
#include "engine/render/gltf.h"
#include "engine/render/mesh_asset.h"
#include "engine/render/null_renderer.h"
#include "engine/render/scene_pass.h"
#include "engine/render/skinned_mesh.h"
#include "engine/render/system.h"
#include "engine/scene/world.h"

namespace engine {
namespace {

template <class T>
void Put(std::string& bytes, T v) {
  bytes.append(reinterpret_cast<const char*>(&v), sizeof v);
}

std::string Base64(const std::string& bytes) {
  static const char* k = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string out;
  for (size_t i = 0; i < bytes.size(); i += 3) {
    uint32_t v = uint32_t(uint8_t(bytes[i])) << 16;
    if (i + 1 < bytes.size()) v |= uint32_t(uint8_t(bytes[i + 1])) << 8;
    if (i + 2 < bytes.size()) v |= uint8_t(bytes[i + 2]);
    out += k[(v >> 18) & 63];
    out += k[(v >> 12) & 63];
    out += i + 1 < bytes.size() ? k[(v >> 6) & 63] : '=';
    out += i + 2 < bytes.size() ? k[v & 63] : '=';
  }
  return out;
}

glm::vec3 Near(const glm::vec3& v) { return glm::round(v * 1e4f) / 1e4f + glm::vec3(0.0f); }

// The vertex of `m` at `p`: the reader numbers a part's vertices as its triangles reach them.
size_t IndexAt(const MeshData& m, glm::vec3 p) {
  for (size_t i = 0; i < m.positions.size(); ++i)
    if (Near(m.positions[i]) == Near(p)) return i;
  ADD_FAILURE() << "no vertex at " << p.x << " " << p.y << " " << p.z;
  return 0;
}

// In glTF's own (right-handed) space: a joint "Root" at the origin and its child "Arm" at x = 1, a
// triangle whose first vertex hangs on the arm, the second on the root, the third shared 1 : 3 (weights
// written as 2 and 6, which are shared out in proportion); and a clip turning the arm 90 degrees about
// y with a step key.
std::string HandWrittenSkin() {
  std::string b;
  for (float f : {2.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 1.0f, 1.0f, 0.0f}) Put(b, f);  // 0: positions, 36
  for (uint8_t j : {1, 0, 0, 0, 0, 0, 0, 0, 0, 1, 0, 0}) Put(b, j);                  // 36: joints, 12
  for (float f : {1.0f, 0.0f, 0.0f, 0.0f, 1.0f, 0.0f, 0.0f, 0.0f, 2.0f, 6.0f, 0.0f, 0.0f})
    Put(b, f);                                                              // 48: weights, 48
  for (uint16_t i : {0, 1, 2, 0}) Put(b, i);                                // 96: indices (and padding), 8
  const float ibm[32] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0,  0, 0, 1,   // root at the origin
                         1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, -1, 0, 0, 1};  // arm at x = 1
  for (float f : ibm) Put(b, f);                                            // 104: matrices, 128
  for (float f : {0.0f, 1.0f}) Put(b, f);                                   // 232: times, 8
  const float s = std::sqrt(0.5f);
  for (float f : {0.0f, 0.0f, 0.0f, 1.0f, 0.0f, s, 0.0f, s}) Put(b, f);  // 240: rotations, 32
  return R"({"asset":{"version":"2.0"},"scene":0,"scenes":[{"nodes":[0,2]}],
  "nodes":[{"name":"Root","children":[1]},{"name":"Arm","translation":[1,0,0]},
           {"name":"Skin","mesh":0,"skin":0,"translation":[50,0,0]}],
  "skins":[{"joints":[0,1],"inverseBindMatrices":4}],
  "meshes":[{"name":"Skin","primitives":[{"attributes":{"POSITION":0,"JOINTS_0":1,"WEIGHTS_0":2},"indices":3}]}],
  "animations":[{"name":"raise","samplers":[{"input":5,"output":6,"interpolation":"STEP"}],
                 "channels":[{"sampler":0,"target":{"node":1,"path":"rotation"}}]}],
  "buffers":[{"uri":"data:application/octet-stream;base64,)" +
         Base64(b) + R"(","byteLength":272}],
  "bufferViews":[{"buffer":0,"byteOffset":0,"byteLength":36},{"buffer":0,"byteOffset":36,"byteLength":12},
                 {"buffer":0,"byteOffset":48,"byteLength":48},{"buffer":0,"byteOffset":96,"byteLength":6},
                 {"buffer":0,"byteOffset":104,"byteLength":128},{"buffer":0,"byteOffset":232,"byteLength":8},
                 {"buffer":0,"byteOffset":240,"byteLength":32}],
  "accessors":[{"bufferView":0,"componentType":5126,"count":3,"type":"VEC3","max":[2,1,0],"min":[0,0,0]},
               {"bufferView":1,"componentType":5121,"count":3,"type":"VEC4"},
               {"bufferView":2,"componentType":5126,"count":3,"type":"VEC4"},
               {"bufferView":3,"componentType":5123,"count":3,"type":"SCALAR"},
               {"bufferView":4,"componentType":5126,"count":2,"type":"MAT4"},
               {"bufferView":5,"componentType":5126,"count":2,"type":"SCALAR","min":[0],"max":[1]},
               {"bufferView":6,"componentType":5126,"count":2,"type":"VEC4"}]})";
}

std::string Replace(std::string s, const std::string& from, const std::string& to) {
  size_t at = s.find(from);
  EXPECT_NE(at, std::string::npos) << from;
  if (at != std::string::npos) s.replace(at, from.size(), to);
  return s;
}

class Skinning : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterEngineTypes();
    Assets::Get().SetSource(std::make_shared<FolderSource>(dir.path()));
    render.AddDrawer([this](Renderer&) { pass.Draw(); });
    w.AddSystem(&render);
  }
  void Write(const std::string& name, const std::string& text) { std::ofstream(dir / name) << text; }
  std::string LoadError(const std::string& path) {
    try {
      Assets::Get().LoadOrThrow(path, &TypeOf<MeshAsset>());
    } catch (const ContentError& e) {
      return e.what();
    }
    return "";
  }

  // A figure of the model below a new object.
  SkinnedMeshRenderer* Place(MeshAsset* model, const std::string& name = "Figure") {
    Object* o = w.CreateObject(name);
    auto* r = o->AddComponent<SkinnedMeshRenderer>();
    r->sharedMesh = model;
    r->Rebuild();
    return r;
  }

  test_files::TempDir dir;
  World w;
  NullRenderer renderer{{320, 200}};
  ScenePass pass{renderer};
  RenderSystem render{renderer, nullptr};
};

TEST_F(Skinning, AHandWrittenSkinIsReadIntoTheEnginesSpace) {
  Write("Arm.gltf", HandWrittenSkin());
  auto* model = Assets::Get().Load<MeshAsset>("Arm");
  ASSERT_TRUE(model);
  ASSERT_EQ(model->skins().size(), 1u);
  const MeshAsset::Skin& skin = model->skins()[0];
  ASSERT_EQ(skin.joints.size(), 2u);
  EXPECT_EQ(model->nodes()[size_t(skin.joints[0])].name, "Root");
  EXPECT_EQ(model->nodes()[size_t(skin.joints[1])].name, "Arm");
  // x is mirrored: the arm stands at x = -1 and its inverse bind matrix takes x = -1 to the origin.
  const MeshAsset::Node& arm = model->nodes()[size_t(skin.joints[1])];
  EXPECT_EQ(Near(arm.position), glm::vec3(-1, 0, 0));
  EXPECT_EQ(Near(glm::vec3(skin.inverseBind[1] * glm::vec4(-1, 0, 0, 1))), glm::vec3(0.0f));

  ASSERT_EQ(model->parts().size(), 1u);
  const MeshAsset::Part& part = model->parts()[0];
  EXPECT_EQ(part.skin, 0);
  // The skinned node's own translation (x = 50) is not applied: the joints alone place the mesh.
  const size_t onArm = IndexAt(part.data, {-2, 0, 0});
  EXPECT_EQ(part.data.joints[onArm].x, 1u);
  EXPECT_EQ(part.data.weights[onArm], glm::vec4(1, 0, 0, 0));
  EXPECT_EQ(part.data.weights[IndexAt(part.data, {-1, 1, 0})], glm::vec4(0.25f, 0.75f, 0.0f, 0.0f));

  ASSERT_EQ(model->clips().size(), 1u);
  const AnimationClip& clip = model->clips()[0];
  EXPECT_EQ(clip.name, "raise");
  EXPECT_FLOAT_EQ(clip.duration, 1.0f);
  ASSERT_EQ(clip.channels.size(), 1u);
  const ClipChannel& c = clip.channels[0];
  EXPECT_EQ(c.path, "Root/Arm");
  EXPECT_EQ(c.property, ClipProperty::Rotation);
  EXPECT_EQ(c.interpolation, ClipInterpolation::Step);
  // A step holds the first key until the second; the turn about y is mirrored into a turn the other way.
  EXPECT_EQ(c.Sample(0.99f), glm::vec4(0, 0, 0, 1));
  const glm::quat end = ToQuat(c.Sample(1.0f));
  EXPECT_EQ(Near(end * glm::vec3(0, 0, 1)), glm::vec3(-1, 0, 0));
}

// A vertex weighted to a turned bone lands where the joint's matrix puts it, in the figure's space
// wherever the figure stands; a shared vertex lands between in the proportion of its weights.
TEST_F(Skinning, VerticesFollowTheirJointsByWeight) {
  Write("Arm.gltf", HandWrittenSkin());
  auto* model = Assets::Get().Load<MeshAsset>("Arm");
  ASSERT_TRUE(model);
  SkinnedMeshRenderer* figure = Place(model);
  figure->transform().localPosition = {5, 0, 3};
  figure->transform().localRotation = glm::angleAxis(glm::radians(30.0f), glm::vec3(0, 1, 0));
  Transform* root = figure->FindBone("Root");
  Transform* arm = figure->FindBone("Arm");
  ASSERT_TRUE(root && arm);
  EXPECT_EQ(&arm->parent()->object(), &root->object());
  EXPECT_EQ(&root->parent()->object(), &figure->object());

  struct Case {
    float armDegrees;  // about z
    glm::vec3 armAt;   // the arm's local position
    glm::vec3 onArm, onRoot, shared;
  };
  // Rest: the vertices at (-2, 0, 0), (0, 1, 0), (-1, 1, 0); the arm's pivot at x = -1.
  const Case cases[] = {
      {0, {-1, 0, 0}, {-2, 0, 0}, {0, 1, 0}, {-1, 1, 0}},
      {90, {-1, 0, 0}, {-1, -1, 0}, {0, 1, 0}, {-1.75f, 0.25f, 0}},
      {180, {-1, 0, 0}, {0, 0, 0}, {0, 1, 0}, {-1, -0.5f, 0}},
      {0, {-1, 2, 0}, {-2, 2, 0}, {0, 1, 0}, {-1, 2.5f, 0}},
  };
  const MeshData& rest = model->parts()[0].data;
  const size_t armVertex = IndexAt(rest, {-2, 0, 0}), rootVertex = IndexAt(rest, {0, 1, 0}),
               sharedVertex = IndexAt(rest, {-1, 1, 0});
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.armDegrees) + " degrees");
    arm->localRotation = glm::angleAxis(glm::radians(c.armDegrees), glm::vec3(0, 0, 1));
    arm->localPosition = c.armAt;
    w.Step();  // bent in the drawing step
    const MeshData& bent = figure->mesh->parts()[0].data;
    EXPECT_EQ(Near(bent.positions[armVertex]), Near(c.onArm));
    EXPECT_EQ(Near(bent.positions[rootVertex]), Near(c.onRoot));
    EXPECT_EQ(Near(bent.positions[sharedVertex]), Near(c.shared));
    // The joint's matrix says the same of the arm's vertex, and the bent box holds all three.
    ASSERT_EQ(figure->jointMatrices().size(), 2u);
    EXPECT_EQ(Near(glm::vec3(figure->jointMatrices()[1] * glm::vec4(-2, 0, 0, 1))), Near(c.onArm));
    EXPECT_EQ(Near(figure->mesh->bounds().min), Near(glm::min(glm::min(c.onArm, c.onRoot), c.shared)));
  }
}

// The writer's figure read back: its joints, the matrices, weights and every kind of key survive.
TEST_F(Skinning, TheWritersSkinAndClipsReadBackAsWritten) {
  GltfWriteScene scene;
  MeshData box = MakeBox(glm::vec3(0.2f));
  for (glm::vec3& p : box.positions) p.y += 1.5f;
  for (size_t i = 0; i < box.positions.size(); ++i) {
    box.joints.push_back(box.positions[i].y > 1.5f ? glm::uvec4(1, 0, 0, 0) : glm::uvec4(0, 1, 0, 0));
    box.weights.push_back(box.positions[i].y > 1.5f ? glm::vec4(1, 0, 0, 0) : glm::vec4(0.5f, 0.5f, 0, 0));
  }
  scene.meshes = {{"Body", box, -1}};
  scene.nodes = {{"Hips", -1, {0, 1, 0}, glm::quat(1, 0, 0, 0), glm::vec3(1), -1, -1},
                 {"Head", 0, {0.3f, 0.5f, 0}, glm::angleAxis(0.4f, glm::vec3(0, 1, 0)), glm::vec3(1), -1, -1},
                 {"Body", -1, {0, 0, 0}, glm::quat(1, 0, 0, 0), glm::vec3(1), 0, 0}};
  const glm::mat4 headRest = glm::translate(glm::mat4(1), glm::vec3(0, 1, 0)) *
                             glm::translate(glm::mat4(1), glm::vec3(0.3f, 0.5f, 0)) *
                             glm::mat4_cast(glm::angleAxis(0.4f, glm::vec3(0, 1, 0)));
  scene.skins = {{"Skeleton",
                  {0, 1},
                  {glm::inverse(glm::translate(glm::mat4(1), glm::vec3(0, 1, 0))), glm::inverse(headRest)}}};
  const glm::vec4 tilt = FromQuat(glm::angleAxis(0.5f, glm::vec3(1, 0, 0)));
  AnimationClip nod{"nod", 0, {}};
  nod.channels.push_back({"Hips/Head",
                          ClipProperty::Rotation,
                          ClipInterpolation::Linear,
                          {0, 0.5f},
                          {FromQuat(glm::quat(1, 0, 0, 0)), tilt}});
  nod.channels.push_back(
      {"Hips",
       ClipProperty::Translation,
       ClipInterpolation::CubicSpline,
       {0, 1},
       {glm::vec4(0), {0, 1, 0, 0}, {0, 0, 2, 0}, glm::vec4(0), {0, 1, 1, 0}, glm::vec4(0)}});
  nod.channels.push_back({"Hips/Head",
                          ClipProperty::Scale,
                          ClipInterpolation::Step,
                          {0.25f, 0.75f},
                          {{1, 1, 1, 0}, {2, 2, 2, 0}}});
  scene.clips = {nod};
  std::string error;
  ASSERT_TRUE(WriteGltf(dir / "Figure.gltf", scene, &error)) << error;

  auto* model = Assets::Get().Load<MeshAsset>("Figure");
  ASSERT_TRUE(model);
  ASSERT_EQ(model->skins().size(), 1u);
  const MeshAsset::Skin& skin = model->skins()[0];
  ASSERT_EQ(skin.joints.size(), 2u);
  EXPECT_EQ(model->NodePath(skin.joints[1]), "Hips/Head");
  for (int r = 0; r < 4; ++r)
    for (int c = 0; c < 4; ++c) EXPECT_NEAR(skin.inverseBind[1][r][c], glm::inverse(headRest)[r][c], 1e-5f);
  const MeshAsset::Node& head = model->nodes()[size_t(skin.joints[1])];
  EXPECT_EQ(Near(head.position), glm::vec3(0.3f, 0.5f, 0));
  EXPECT_NEAR(std::abs(glm::dot(head.rotation, glm::angleAxis(0.4f, glm::vec3(0, 1, 0)))), 1.0f, 1e-5f);
  const MeshData& body = model->parts()[0].data;
  ASSERT_EQ(body.joints.size(), box.joints.size());
  for (size_t i = 0; i < body.positions.size(); ++i) {
    // The reader renumbers the part's vertices; each keeps its weights.
    const bool high = body.positions[i].y > 1.5f;
    EXPECT_EQ(body.weights[i], high ? glm::vec4(1, 0, 0, 0) : glm::vec4(0.5f, 0.5f, 0, 0));
  }

  const AnimationClip* clip = model->FindClip("nod");
  ASSERT_TRUE(clip);
  EXPECT_FLOAT_EQ(clip->duration, 1.0f);
  ASSERT_EQ(clip->channels.size(), 3u);
  struct Case {
    size_t channel;
    float time;
    glm::vec4 value;
  };
  const glm::vec4 halfTilt = FromQuat(glm::angleAxis(0.25f, glm::vec3(1, 0, 0)));
  // Hermite at the middle: (p0 + p1) / 2 + (m0 - m1) / 8, the tangents scaled by the 1 s span.
  const Case cases[] = {
      {0, 0.25f, halfTilt},        {0, 0.5f, tilt},         {0, 2.0f, tilt},         {1, 0.0f, {0, 1, 0, 0}},
      {1, 0.5f, {0, 1, 0.75f, 0}}, {1, 1.0f, {0, 1, 1, 0}}, {2, 0.5f, {1, 1, 1, 0}}, {2, 0.75f, {2, 2, 2, 0}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("channel " + std::to_string(c.channel) + " at " + std::to_string(c.time));
    glm::vec4 v = clip->channels[c.channel].Sample(c.time);
    for (int k = 0; k < 4; ++k) EXPECT_NEAR(v[k], c.value[k], 1e-5f);
  }
}

TEST_F(Skinning, BadSkinsAreLoadErrorsNamingTheCause) {
  const std::string good = HandWrittenSkin();
  struct Case {
    std::string from, to, cause;
  };
  const Case cases[] = {
      {R"("JOINTS_0":1,)", "", "is skinned but has no JOINTS_0"},
      {R"("joints":[0,1])", R"("joints":[0])", "past the skin's 1 joints"},
      {R"("joints":[0,1])", R"("joints":[0,7])", "joint node 7"},
      {R"("count":2,"type":"MAT4")", R"("count":1,"type":"MAT4")", "1 inverse bind matrices for 2 joints"},
      {R"("skin":0,)", R"("skin":3,)", "names no skin"},
      {R"("componentType":5121,"count":3,"type":"VEC4")",
       R"("componentType":5121,"normalized":true,"count":3,"type":"VEC4")", "not unsigned bytes or shorts"},
      {R"("target":{"node":1,)", R"("target":{"node":9,)", "moves a node that is not in the scene"},
  };
  int i = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.cause);
    const std::string name = "Bad" + std::to_string(i++);
    Write(name + ".gltf", Replace(good, c.from, c.to));
    const std::string error = LoadError(name);
    EXPECT_NE(error.find(name + ".gltf"), std::string::npos) << error;
    EXPECT_NE(error.find(c.cause), std::string::npos) << error;
  }
}

// A model whose parts change after the figure was bound (a mesh made again at run time) is bound again
// before it is bent, instead of being bent by the old part's vertex count.
TEST_F(Skinning, AModelChangedAfterBindingIsBoundAgain) {
  Write("Arm.gltf", HandWrittenSkin());
  auto* model = Assets::Get().Load<MeshAsset>("Arm");
  ASSERT_TRUE(model);
  SkinnedMeshRenderer* figure = Place(model);
  w.Step();
  std::vector<MeshAsset::Part> parts = model->parts();
  MeshData& grown = parts[0].data;
  for (int k = 0; k < 3; ++k) {
    grown.positions.push_back({-2, 0, float(k)});
    grown.normals.push_back({0, 0, 1});
    grown.joints.push_back({1, 0, 0, 0});
    grown.weights.push_back({1, 0, 0, 0});
    grown.indices.push_back(uint32_t(grown.positions.size() - 1));
  }
  model->SetParts(parts, {});
  figure->FindBone("Arm")->localPosition = {-1, 1, 0};
  w.Step();
  const MeshData& bent = figure->mesh->parts()[0].data;
  ASSERT_EQ(bent.positions.size(), 6u);
  // The new vertices hang on the arm, which stands where the model puts it again: at rest.
  EXPECT_EQ(Near(bent.positions[5]), glm::vec3(-2, 0, 2));
}

// Code turning a bone in LateUpdate turns it on top of this frame's pose, the drawn mesh shows the turn,
// and the next frame's pose replaces it rather than adding to it.
class LateTurn : public Behaviour {
  ENGINE_TYPE(LateTurn, Behaviour)
 public:
  Transform* bone = nullptr;
  glm::quat seen{1, 0, 0, 0};  // the bone as LateUpdate found it
  void LateUpdate() override {
    seen = bone->localRotation;
    bone->localRotation = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1)) * bone->localRotation;
  }
};

TEST_F(Skinning, LateUpdateTurnsBonesAfterTheAnimationAndBeforeTheDrawing) {
  Write("Arm.gltf", HandWrittenSkin());
  auto* model = Assets::Get().Load<MeshAsset>("Arm");
  ASSERT_TRUE(model);
  SkinnedMeshRenderer* figure = Place(model);
  auto* animator = figure->object().AddComponent<Animator>();
  animator->model = model;
  AnimState raised;
  raised.name = "Raised";
  raised.clip = "raise";
  raised.loop = false;
  animator->states = {raised};
  animator->defaultState = "Raised";
  auto* late = figure->object().AddComponent<LateTurn>();
  late->bone = figure->FindBone("Arm");
  const glm::quat clipEnd = ToQuat(model->clips()[0].channels[0].Sample(1.0f));
  for (int frame = 1; frame <= 90; ++frame) {
    w.Step();
    const glm::quat pose = frame / 60.0f >= 1.0f ? clipEnd : glm::quat(1, 0, 0, 0);
    if (frame == 59 || frame == 61 || frame == 90) {
      SCOPED_TRACE("frame " + std::to_string(frame));
      EXPECT_NEAR(std::abs(glm::dot(late->seen, pose)), 1.0f, 1e-5f) << "LateUpdate saw no fresh pose";
      // The vertex on the arm, as drawn: the clip's turn and then 90 degrees about z, about the pivot.
      const glm::quat drawn = glm::angleAxis(glm::radians(90.0f), glm::vec3(0, 0, 1)) * pose;
      const glm::vec3 expected = glm::vec3(-1, 0, 0) + drawn * glm::vec3(-1, 0, 0);
      EXPECT_EQ(Near(figure->mesh->parts()[0].data.positions[IndexAt(model->parts()[0].data, {-2, 0, 0})]),
                Near(expected));
    }
  }
}

}  // namespace
}  // namespace engine
