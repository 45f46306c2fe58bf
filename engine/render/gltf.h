// glTF 2.0 meshes: every mesh of the file's scene, with its node transforms baked in, one part per
// primitive with its material's base colour and base colour picture; and the writer the content
// generators use.
#pragma once

#include <filesystem>
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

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
};

// A node of the scene in the engine's space, parents before their children.
struct GltfNode {
  std::string name;
  int parent = -1;
  glm::mat4 world{1.0f};
  int mesh = -1;  // the file's mesh index, -1 for none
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
};
struct GltfWriteScene {
  std::vector<GltfWriteNode> nodes;
  std::vector<GltfWriteMesh> meshes;
  std::vector<GltfWriteMaterial> materials;
};

// Writes `file` (.gltf) and its buffer beside it (same name, .bin), from the engine's space.
bool WriteGltf(const std::filesystem::path& file, const GltfWriteScene& scene, std::string* error);

}  // namespace engine
