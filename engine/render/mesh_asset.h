// A mesh as content: triangles on the CPU, loaded from an OBJ or glTF file or made at run time.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/animation/clip.h"
#include "engine/data/asset.h"
#include "engine/render/mesh.h"

namespace engine {

class Texture2D;

class MeshAsset final : public Asset {
  ENGINE_TYPE(MeshAsset, Asset)
 public:
  MeshAsset();
  ~MeshAsset() override;

  // A run of the mesh drawn with one material (a glTF primitive), with its own copy of its
  // vertices so it can be uploaded alone.
  struct Part {
    std::string name;
    MeshData data;
    glm::vec4 baseColor{1.0f};
    Texture2D* texture = nullptr;  // owned by the asset; nothing for none
    int node = -1;                 // the node of nodes() that places it
    int skin = -1;                 // of skins(): its vertices (in bind space) follow the skin's joints
  };
  // A node of the file the mesh was read from, in the engine's space; parents come first.
  struct Node {
    std::string name;
    int parent = -1;
    glm::mat4 world{1.0f};
    // At rest, relative to its parent.
    glm::vec3 position{0.0f};
    glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
    glm::vec3 scale{1.0f};
  };
  // Joints (into nodes()) and, for each, the matrix from the mesh's bind space into the joint's.
  struct Skin {
    std::string name;
    std::vector<int> joints;
    std::vector<glm::mat4> inverseBind;
  };

  // Every part together (bounds, colliders); a mesh with no parts list is drawn whole.
  const MeshData& data() const { return data_; }
  // Each change raises version() so a renderer uploads again.
  void SetData(MeshData data);
  uint64_t version() const { return version_; }
  const MeshData::Bounds& bounds() const { return bounds_; }
  // Unique for the life of the process; renderers key their uploads by it.
  uint64_t id() const { return id_; }

  // Empty for a mesh of one part (OBJ files, meshes made at run time).
  const std::vector<Part>& parts() const { return parts_; }
  const std::vector<Node>& nodes() const { return nodes_; }
  // Replaces the parts; `textures` are the pictures the parts point to, now owned here.
  void SetParts(std::vector<Part> parts, std::vector<std::unique_ptr<Texture2D>> textures);
  void SetNodes(std::vector<Node> nodes) { nodes_ = std::move(nodes); }
  // The index of the node with that name, or -1.
  int FindNode(std::string_view name) const;
  // The node's names from its root down, joined by "/".
  std::string NodePath(int node) const;

  const std::vector<Skin>& skins() const { return skins_; }
  void SetSkins(std::vector<Skin> skins) { skins_ = std::move(skins); }
  const std::vector<AnimationClip>& clips() const { return clips_; }
  void SetClips(std::vector<AnimationClip> clips) { clips_ = std::move(clips); }
  const AnimationClip* FindClip(std::string_view name) const;

  // For meshes rewritten every frame (skinning): a part's vertices to change in place, and the new
  // bounds once they are written, which counts as a change.
  MeshData& EditPart(size_t part) { return parts_[part].data; }
  void PartsEdited(const MeshData::Bounds& bounds) {
    bounds_ = bounds;
    ++version_;
  }

  // Owned by the current world; lives as long as it does.
  static MeshAsset* Create(MeshData data, std::string name = "");

 private:
  MeshData data_;
  MeshData::Bounds bounds_;
  std::vector<Part> parts_;
  std::vector<Node> nodes_;
  std::vector<Skin> skins_;
  std::vector<AnimationClip> clips_;
  std::vector<std::unique_ptr<Texture2D>> textures_;
  uint64_t version_ = 0;
  uint64_t id_;
};

// Registers the ".obj", ".gltf" and ".glb" loaders.
void AddMeshLoaders(Assets& assets);

}  // namespace engine
