// make-humanoid: writes the low-poly humanoid the enemies are made of as a glTF file with its buffer:
// a skeleton of 17 joints (hips, spine, chest, neck, head, two arms and two legs), a skinned body of
// boxes in three materials (skin, shirt, trousers) whose vertices at each joint are shared with the next
// bone, and the clips idle, walk, shoot and hit.
//   make-humanoid [CONTENT_DIR]   (default: content)
#include <filesystem>
#include <glm/glm.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <iostream>
#include <string>
#include <vector>

#include "engine/animation/clip.h"
#include "engine/render/gltf.h"
#include "engine/render/mesh.h"

namespace {

using engine::AnimationClip;
using engine::ClipChannel;
using engine::ClipInterpolation;
using engine::ClipProperty;
using engine::MeshData;

// Where each joint stands at rest (metres, the figure facing +z, its left at -x), and its parent.
struct Joint {
  const char* name;
  int parent;
  glm::vec3 at;
};
const Joint kJoints[] = {
    {"Hips", -1, {0.0f, 1.0f, 0.0f}},          // 0
    {"Spine", 0, {0.0f, 1.1f, 0.0f}},          // 1
    {"Chest", 1, {0.0f, 1.3f, 0.0f}},          // 2
    {"Neck", 2, {0.0f, 1.5f, 0.0f}},           // 3
    {"Head", 3, {0.0f, 1.6f, 0.0f}},           // 4
    {"UpperArm_L", 2, {-0.25f, 1.46f, 0.0f}},  // 5
    {"LowerArm_L", 5, {-0.27f, 1.18f, 0.0f}},  // 6
    {"Hand_L", 6, {-0.28f, 0.92f, 0.0f}},      // 7
    {"UpperArm_R", 2, {0.25f, 1.46f, 0.0f}},   // 8
    {"LowerArm_R", 8, {0.27f, 1.18f, 0.0f}},   // 9
    {"Hand_R", 9, {0.28f, 0.92f, 0.0f}},       // 10
    {"UpperLeg_L", 0, {-0.1f, 0.95f, 0.0f}},   // 11
    {"LowerLeg_L", 11, {-0.1f, 0.5f, 0.0f}},   // 12
    {"Foot_L", 12, {-0.1f, 0.08f, 0.0f}},      // 13
    {"UpperLeg_R", 0, {0.1f, 0.95f, 0.0f}},    // 14
    {"LowerLeg_R", 14, {0.1f, 0.5f, 0.0f}},    // 15
    {"Foot_R", 15, {0.1f, 0.08f, 0.0f}},       // 16
};
constexpr int kJointCount = int(std::size(kJoints));

enum Material { kSkin, kShirt, kTrousers };

// A box of the body: it moves with `bone`; the vertices of its face toward `next` (another joint, -1
// for none) are shared half and half with that joint, so the body bends there instead of tearing.
struct Segment {
  int bone;
  int next;
  glm::vec3 centre;
  glm::vec3 size;
  Material material;
};
const Segment kSegments[] = {
    {0, 1, {0.0f, 1.0f, 0.0f}, {0.34f, 0.2f, 0.2f}, kTrousers},
    {1, 2, {0.0f, 1.2f, 0.0f}, {0.32f, 0.2f, 0.19f}, kShirt},
    {2, -1, {0.0f, 1.4f, 0.0f}, {0.42f, 0.2f, 0.24f}, kShirt},
    {3, 4, {0.0f, 1.55f, 0.0f}, {0.1f, 0.1f, 0.1f}, kSkin},
    {4, -1, {0.0f, 1.72f, 0.02f}, {0.22f, 0.24f, 0.24f}, kSkin},
    {5, 6, {-0.26f, 1.32f, 0.0f}, {0.1f, 0.28f, 0.1f}, kShirt},
    {6, 7, {-0.275f, 1.05f, 0.0f}, {0.09f, 0.26f, 0.09f}, kShirt},
    {7, -1, {-0.28f, 0.85f, 0.0f}, {0.07f, 0.14f, 0.09f}, kSkin},
    {8, 9, {0.26f, 1.32f, 0.0f}, {0.1f, 0.28f, 0.1f}, kShirt},
    {9, 10, {0.275f, 1.05f, 0.0f}, {0.09f, 0.26f, 0.09f}, kShirt},
    {10, -1, {0.28f, 0.85f, 0.0f}, {0.07f, 0.14f, 0.09f}, kSkin},
    {11, 12, {-0.1f, 0.725f, 0.0f}, {0.15f, 0.45f, 0.16f}, kTrousers},
    {12, 13, {-0.1f, 0.29f, 0.0f}, {0.12f, 0.42f, 0.13f}, kTrousers},
    {13, -1, {-0.1f, 0.04f, 0.06f}, {0.11f, 0.08f, 0.26f}, kSkin},
    {14, 15, {0.1f, 0.725f, 0.0f}, {0.15f, 0.45f, 0.16f}, kTrousers},
    {15, 16, {0.1f, 0.29f, 0.0f}, {0.12f, 0.42f, 0.13f}, kTrousers},
    {16, -1, {0.1f, 0.04f, 0.06f}, {0.11f, 0.08f, 0.26f}, kSkin},
};

void AddSegment(MeshData& into, const Segment& s) {
  MeshData box = engine::MakeBox(s.size);
  auto base = uint32_t(into.positions.size());
  const glm::vec3 toNext = s.next >= 0 ? kJoints[s.next].at - kJoints[s.bone].at : glm::vec3(0.0f);
  for (size_t i = 0; i < box.positions.size(); ++i) {
    const glm::vec3 local = box.positions[i];
    into.positions.push_back(local + s.centre);
    into.normals.push_back(box.normals[i]);
    // The face toward the next joint: the half of the box that lies that way.
    const bool shared = s.next >= 0 && glm::dot(local, toNext) > 0.0f;
    into.joints.push_back(glm::uvec4(uint32_t(s.bone), uint32_t(shared ? s.next : 0), 0, 0));
    into.weights.push_back(shared ? glm::vec4(0.5f, 0.5f, 0.0f, 0.0f) : glm::vec4(1.0f, 0.0f, 0.0f, 0.0f));
  }
  for (uint32_t i : box.indices) into.indices.push_back(base + i);
}

glm::vec4 Turn(float degrees, glm::vec3 axis) {
  return engine::FromQuat(glm::angleAxis(glm::radians(degrees), glm::normalize(axis)));
}

std::string PathOf(int joint) {
  std::string path = kJoints[joint].name;
  for (int p = kJoints[joint].parent; p >= 0; p = kJoints[p].parent) path = kJoints[p].name + ("/" + path);
  return path;
}

int JointNamed(const std::string& name) {
  for (int i = 0; i < kJointCount; ++i)
    if (name == kJoints[i].name) return i;
  std::cerr << "make-humanoid: no joint " << name << "\n";
  std::exit(1);
}

// A channel turning the joint about `axis` through the given angles at the given times.
ClipChannel Turns(const std::string& joint, glm::vec3 axis, std::vector<std::pair<float, float>> keys,
                  ClipInterpolation interpolation = ClipInterpolation::Linear) {
  ClipChannel c;
  c.path = PathOf(JointNamed(joint));
  c.property = ClipProperty::Rotation;
  c.interpolation = interpolation;
  for (auto [time, degrees] : keys) {
    c.times.push_back(time);
    glm::vec4 q = Turn(degrees, axis);
    // Eased keys: flat tangents, so the turn starts and stops softly.
    if (interpolation == ClipInterpolation::CubicSpline) c.values.push_back(glm::vec4(0.0f));
    c.values.push_back(q);
    if (interpolation == ClipInterpolation::CubicSpline) c.values.push_back(glm::vec4(0.0f));
  }
  return c;
}

// The hips' place relative to their rest, over time.
ClipChannel HipsAt(std::vector<std::pair<float, glm::vec3>> keys) {
  ClipChannel c;
  c.path = "Hips";
  c.property = ClipProperty::Translation;
  for (auto [time, offset] : keys) {
    c.times.push_back(time);
    c.values.push_back(glm::vec4(kJoints[0].at + offset, 0.0f));
  }
  return c;
}

const glm::vec3 kSide(1, 0, 0);  // turning about x swings a limb forward (negative) or back

AnimationClip Idle() {
  // Breathing: the chest rises and the head nods a little over two seconds.
  AnimationClip c{"idle", 2.0f, {}};
  c.channels.push_back(Turns("Chest", kSide, {{0, 0}, {1, -3}, {2, 0}}));
  c.channels.push_back(Turns("Head", kSide, {{0, 0}, {1, 4}, {2, 0}}));
  c.channels.push_back(Turns("UpperArm_L", {0, 0, 1}, {{0, -4}, {1, -6}, {2, -4}}));
  c.channels.push_back(Turns("UpperArm_R", {0, 0, 1}, {{0, 4}, {1, 6}, {2, 4}}));
  return c;
}

AnimationClip Walk() {
  // One stride a second: the legs swing 30 degrees each way, knees bend on the way forward, the arms
  // swing against the legs and the hips bob twice.
  AnimationClip c{"walk", 1.0f, {}};
  c.channels.push_back(Turns("UpperLeg_L", kSide, {{0, -30}, {0.5f, 30}, {1, -30}}));
  c.channels.push_back(Turns("UpperLeg_R", kSide, {{0, 30}, {0.5f, -30}, {1, 30}}));
  c.channels.push_back(Turns("LowerLeg_L", kSide, {{0, 10}, {0.25f, 5}, {0.5f, 5}, {0.75f, 45}, {1, 10}}));
  c.channels.push_back(Turns("LowerLeg_R", kSide, {{0, 5}, {0.25f, 45}, {0.5f, 10}, {0.75f, 5}, {1, 5}}));
  c.channels.push_back(Turns("UpperArm_L", kSide, {{0, 25}, {0.5f, -25}, {1, 25}}));
  c.channels.push_back(Turns("UpperArm_R", kSide, {{0, -25}, {0.5f, 25}, {1, -25}}));
  c.channels.push_back(HipsAt(
      {{0, {0, 0, 0}}, {0.25f, {0, -0.04f, 0}}, {0.5f, {0, 0, 0}}, {0.75f, {0, -0.04f, 0}}, {1, {0, 0, 0}}}));
  return c;
}

AnimationClip Shoot() {
  // Both arms held forward at the gun; each 0.3 s shot jolts the chest forward at once (a step key)
  // and lets it settle in steps.
  AnimationClip c{"shoot", 0.3f, {}};
  c.channels.push_back(Turns("UpperArm_R", kSide, {{0, -85}, {0.3f, -85}}));
  c.channels.push_back(Turns("LowerArm_R", kSide, {{0, -5}, {0.3f, -5}}));
  c.channels.push_back(Turns("UpperArm_L", kSide, {{0, -75}, {0.3f, -75}}));
  c.channels.push_back(Turns("LowerArm_L", kSide, {{0, -20}, {0.3f, -20}}));
  c.channels.push_back(
      Turns("Chest", kSide, {{0, 6}, {0.08f, 3}, {0.16f, 0}, {0.3f, 0}}, ClipInterpolation::Step));
  return c;
}

AnimationClip Hit() {
  // Struck in the chest: it and the head snap back and come forward again over half a second, eased.
  AnimationClip c{"hit", 0.5f, {}};
  c.channels.push_back(
      Turns("Chest", kSide, {{0, 0}, {0.12f, -18}, {0.5f, 0}}, ClipInterpolation::CubicSpline));
  c.channels.push_back(
      Turns("Head", kSide, {{0, 0}, {0.15f, -20}, {0.5f, 0}}, ClipInterpolation::CubicSpline));
  c.channels.push_back(Turns("UpperArm_L", {0, 0, 1}, {{0, 0}, {0.15f, -25}, {0.5f, 0}}));
  c.channels.push_back(Turns("UpperArm_R", {0, 0, 1}, {{0, 0}, {0.15f, 25}, {0.5f, 0}}));
  c.channels.push_back(HipsAt({{0, {0, 0, 0}}, {0.15f, {0, 0, -0.06f}}, {0.5f, {0, 0, 0}}}));
  return c;
}

}  // namespace

int main(int argc, char** argv) {
  std::filesystem::path content = argc > 1 ? argv[1] : "content";
  std::filesystem::path dir = content / "models" / "Humanoid";
  std::filesystem::create_directories(dir);

  engine::GltfWriteScene scene;
  scene.materials = {{"Skin", {0.86f, 0.66f, 0.52f, 1}, "", false},
                     {"Shirt", {0.32f, 0.38f, 0.26f, 1}, "", false},
                     {"Trousers", {0.2f, 0.2f, 0.24f, 1}, "", false}};
  const char* names[] = {"BodySkin", "BodyShirt", "BodyTrousers"};
  for (int m = 0; m < 3; ++m) {
    MeshData data;
    for (const Segment& s : kSegments)
      if (s.material == m) AddSegment(data, s);
    scene.meshes.push_back({names[m], std::move(data), m});
  }

  engine::GltfWriteSkin skin;
  skin.name = "Skeleton";
  for (int i = 0; i < kJointCount; ++i) {
    const Joint& j = kJoints[i];
    glm::vec3 local = j.parent >= 0 ? j.at - kJoints[j.parent].at : j.at;
    scene.nodes.push_back({j.name, j.parent, local, glm::quat(1, 0, 0, 0), glm::vec3(1.0f), -1, -1});
    skin.joints.push_back(i);
    skin.inverseBind.push_back(glm::translate(glm::mat4(1.0f), -j.at));
  }
  scene.skins.push_back(skin);
  for (int m = 0; m < 3; ++m)
    scene.nodes.push_back({names[m], -1, glm::vec3(0.0f), glm::quat(1, 0, 0, 0), glm::vec3(1.0f), m, 0});
  scene.clips = {Idle(), Walk(), Shoot(), Hit()};

  std::string error;
  if (!engine::WriteGltf(dir / "Humanoid.gltf", scene, &error)) {
    std::cerr << "make-humanoid: " << error << "\n";
    return 1;
  }
  std::cout << "make-humanoid: wrote " << (dir / "Humanoid.gltf").string() << "\n";
  return 0;
}
