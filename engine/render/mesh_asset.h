// A mesh as content: triangles on the CPU, loaded from an OBJ or glTF file or made at run time.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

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
  };
  // A node of the file the mesh was read from, in the engine's space; parents come first.
  struct Node {
    std::string name;
    int parent = -1;
    glm::mat4 world{1.0f};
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

  // Owned by the current world; lives as long as it does.
  static MeshAsset* Create(MeshData data, std::string name = "");

 private:
  MeshData data_;
  MeshData::Bounds bounds_;
  std::vector<Part> parts_;
  std::vector<Node> nodes_;
  std::vector<std::unique_ptr<Texture2D>> textures_;
  uint64_t version_ = 0;
  uint64_t id_;
};

// Registers the ".obj", ".gltf" and ".glb" loaders.
void AddMeshLoaders(Assets& assets);

}  // namespace engine
