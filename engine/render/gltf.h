// glTF 2.0 meshes: every mesh of the file's scene, with its node transforms baked in (a skinned mesh
// stays in its bind space), one part per primitive with its material's base colour and base colour
// picture; skins and animation clips; and the writer the content generators use.
#pragma once

#include <filesystem>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/animation/clip.h"
#include "engine/data/content.h"
#include "engine/render/image.h"
#include "engine/render/mesh.h"

namespace engine {

// One primitive of the file: a run of the merged mesh's indices and how it is shaded.
struct GltfPart {
  std::string name;  // "<mesh name>" or "<mesh name>.<primitive>" when a mesh has several
  uint32_t firstIndex = 0;
  uint32_t indexCount = 0;
  glm::vec4 baseColor{1.0f};
  int image = -1;  // into GltfModel::images, -1 for none
  int node = -1;   // into GltfModel::nodes: the node that places it
  int skin = -1;   // into GltfModel::skins: its vertices follow that skin's joints
};

// A node of the scene in the engine's space, parents before their children.
struct GltfNode {
  std::string name;
  int parent = -1;
  glm::mat4 world{1.0f};
  int mesh = -1;  // the file's mesh index, -1 for none
  // Relative to its parent.
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 scale{1.0f};
};

// The joints a skinned part's vertices name, by their place in `joints`, and the matrices that take
// the mesh's bind space to each joint's space at rest.
struct GltfSkin {
  std::string name;
  std::vector<int> joints;  // into GltfModel::nodes
  std::vector<glm::mat4> inverseBind;
};

struct GltfImage {
  Image image;
  bool point = false;  // the sampler asks for nearest filtering
};

struct GltfModel {
  MeshData mesh;  // every part, in the order of the nodes
  std::vector<GltfPart> parts;
  std::vector<GltfImage> images;
  std::vector<GltfNode> nodes;
  std::vector<GltfSkin> skins;
  // Channels name their node by its path of names from the scene's roots ("Hips/Spine").
  std::vector<AnimationClip> clips;
};

// Reads a .gltf (JSON) or .glb (binary) file held in `bytes`. Buffers and pictures it names by path
// are read through `source`, relative to the file's folder, and must stay inside the content folder.
// glTF is right-handed: x is mirrored into the engine's left-handed space and the texture's v is
// flipped so (0, 0) is the bottom-left. Only triangles are read; pictures must be PNG.
// Gives nothing and sets `error` to "<file>: <cause>" when the file is bad.
std::optional<GltfModel> ParseGltf(std::string_view bytes, const std::string& file, ContentSource& source,
                                   std::string* error);

// What the content generators write: nodes with their own transforms, meshes with one material.
struct GltfWriteMaterial {
  std::string name;
  glm::vec4 baseColor{1.0f};
  std::string picture;  // a PNG file name beside the .gltf, "" for none
  bool point = false;
};
struct GltfWriteMesh {
  std::string name;
  MeshData data;
  int material = -1;
};
struct GltfWriteNode {
  std::string name;
  int parent = -1;  // an earlier node, -1 for a root
  glm::vec3 position{0.0f};
  glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
  glm::vec3 scale{1.0f};
  int mesh = -1;
  int skin = -1;  // the mesh's joints and weights name this skin's joints
};
struct GltfWriteSkin {
  std::string name;
  std::vector<int> joints;  // nodes
  std::vector<glm::mat4> inverseBind;
};
struct GltfWriteScene {
  std::vector<GltfWriteNode> nodes;
  std::vector<GltfWriteMesh> meshes;
  std::vector<GltfWriteMaterial> materials;
  std::vector<GltfWriteSkin> skins;
  // Channel paths name nodes by their names from a root, as the reader gives them.
  std::vector<AnimationClip> clips;
};

// Writes `file` (.gltf) and its buffer beside it (same name, .bin), from the engine's space. A mesh with
// joints and weights is written as a skinned mesh of its node's skin.
bool WriteGltf(const std::filesystem::path& file, const GltfWriteScene& scene, std::string* error);

}  // namespace engine
