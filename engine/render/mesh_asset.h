// A mesh as content: triangles on the CPU, loaded from an OBJ file or made at run time.
#pragma once

#include <cstdint>
#include <string>

#include "engine/data/asset.h"
#include "engine/render/mesh.h"

namespace engine {

class MeshAsset final : public Asset {
  ENGINE_TYPE(MeshAsset, Asset)
 public:
  MeshAsset();

  const MeshData& data() const { return data_; }
  // Each change raises version() so a renderer uploads again.
  void SetData(MeshData data);
  uint64_t version() const { return version_; }
  const MeshData::Bounds& bounds() const { return bounds_; }
  // Unique for the life of the process; renderers key their uploads by it.
  uint64_t id() const { return id_; }

  // Owned by the current world; lives as long as it does.
  static MeshAsset* Create(MeshData data, std::string name = "");

 private:
  MeshData data_;
  MeshData::Bounds bounds_;
  uint64_t version_ = 0;
  uint64_t id_;
};

// Registers the ".obj" loader.
void AddMeshLoaders(Assets& assets);

}  // namespace engine
