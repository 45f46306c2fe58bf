#include "engine/render/mesh_asset.h"

#include <atomic>
#include <memory>
#include <vector>

#include "engine/core/log.h"
#include "engine/render/obj.h"
#include "engine/scene/world.h"

namespace engine {
namespace {

std::atomic<uint64_t> nextMeshId{0};

// Meshes made at run time belong to the world, like the pictures made at run time.
struct RuntimeMeshes {
  std::vector<std::unique_ptr<MeshAsset>> owned;
};

}  // namespace

MeshAsset::MeshAsset() : id_(++nextMeshId) {}

void MeshAsset::SetData(MeshData data) {
  data_ = std::move(data);
  bounds_ = data_.bounds();
  ++version_;
}

MeshAsset* MeshAsset::Create(MeshData data, std::string name) {
  auto m = std::make_unique<MeshAsset>();
  m->SetData(std::move(data));
  m->name = std::move(name);
  MeshAsset* raw = m.get();
  World::current().Static<RuntimeMeshes>().owned.push_back(std::move(m));
  return raw;
}

void AddMeshLoaders(Assets& assets) {
  assets.RegisterLoader(".obj",
                        [](const std::string& file, ContentSource& source) -> std::unique_ptr<Entity> {
                          std::optional<std::string> text = source.Read(file);
                          if (!text) return nullptr;
                          std::string error;
                          std::optional<MeshData> data = ParseObj(*text, file, &error);
                          if (!data) return nullptr;  // ParseObj logged the line at fault
                          auto m = std::make_unique<MeshAsset>();
                          m->SetData(std::move(*data));
                          return m;
                        });
}

}  // namespace engine
