/*
 * Builds mesh assets from OBJ and glTF files, and keeps meshes made at run time alive through the
 * current world. The glTF path parses the file, wraps its pictures as textures, cuts the shared
 * mesh into self-contained parts and moves the results into the asset through its setters. Setting
 * data or parts raises the version; setting nodes, skins or clips does not.
 */
#include "engine/render/mesh_asset.h"

#include <atomic>
#include <memory>
#include <vector>

#include "engine/core/log.h"
#include "engine/render/gltf.h"
#include "engine/render/obj.h"
#include "engine/scene/world.h"
#include "engine/ui/sprite.h"

namespace engine {
namespace {

// Atomic so that assets built on different threads still get different ids. The first id given is
// 1.
std::atomic<uint64_t> nextMeshId{0};

// Meshes made at run time belong to the world, like the pictures made at run time.
struct RuntimeMeshes {
  std::vector<std::unique_ptr<MeshAsset>> owned;
};

std::unique_ptr<Entity> LoadGltf(const std::string& file, ContentSource& source) {
  std::optional<std::string> bytes = source.Read(file);
  // An unreadable file gives null, while a file that was read but does not parse throws below.
  if (!bytes) return nullptr;
  std::string error;
  std::optional<GltfModel> model = ParseGltf(*bytes, file, source, &error);
  // The cause goes with the load error, so the content check names it.
  if (!model) throw ContentError(error);
  auto m = std::make_unique<MeshAsset>();
  std::vector<std::unique_ptr<Texture2D>> textures;
  for (GltfImage& gi : model->images) {
    auto t = std::make_unique<Texture2D>();
    t->filterMode = gi.point ? Texture2D::FilterMode::Point : Texture2D::FilterMode::Bilinear;
    t->SetImage(std::move(gi.image));
    t->name = file + " picture " + std::to_string(textures.size());
    textures.push_back(std::move(t));
  }
  std::vector<MeshAsset::Part> parts;
  for (const GltfPart& gp : model->parts) {
    MeshAsset::Part p;
    p.name = gp.name;
    p.baseColor = gp.baseColor;
    p.node = gp.node;
    p.skin = gp.skin;
    // A negative image index means no picture. The raw pointer survives the later move of the
    // vector, because each texture has its own heap allocation.
    p.texture = gp.image >= 0 ? textures[size_t(gp.image)].get() : nullptr;
    // The part's own vertices: those its indices reach, renumbered.
    const MeshData& all = model->mesh;
    // New number of each old vertex, -1 until first met. Indices 7, 9, 7 become 0, 1, 0, and
    // vertices 7 and 9 are each copied once.
    std::vector<int64_t> remap(all.positions.size(), -1);
    for (uint32_t k = gp.firstIndex; k < gp.firstIndex + gp.indexCount; ++k) {
      uint32_t v = all.indices[k];
      if (remap[v] < 0) {
        remap[v] = int64_t(p.data.positions.size());
        p.data.positions.push_back(all.positions[v]);
        if (!all.normals.empty()) p.data.normals.push_back(all.normals[v]);
        if (!all.uvs.empty()) p.data.uvs.push_back(all.uvs[v]);
        if (!all.colors.empty()) p.data.colors.push_back(all.colors[v]);
        // Unskinned parts keep both arrays empty, even when the shared mesh carries joints for
        // other parts.
        if (gp.skin >= 0) {
          p.data.joints.push_back(all.joints[v]);
          p.data.weights.push_back(all.weights[v]);
        }
      }
      p.data.indices.push_back(uint32_t(remap[v]));
    }
    parts.push_back(std::move(p));
  }
  std::vector<MeshAsset::Node> nodes;
  for (const GltfNode& n : model->nodes)
    nodes.push_back({n.name, n.parent, n.world, n.position, n.rotation, n.scale});
  std::vector<MeshAsset::Skin> skins;
  for (GltfSkin& s : model->skins) skins.push_back({s.name, std::move(s.joints), std::move(s.inverseBind)});
  m->SetSkins(std::move(skins));
  m->SetClips(std::move(model->clips));
  // The shared mesh can be moved out only now, after the loop above has copied from it.
  m->SetData(std::move(model->mesh));
  m->SetParts(std::move(parts), std::move(textures));
  m->SetNodes(std::move(nodes));
  return m;
}

}  // namespace

MeshAsset::MeshAsset() : id_(++nextMeshId) {}
MeshAsset::~MeshAsset() = default;

void MeshAsset::SetData(MeshData data) {
  data_ = std::move(data);
  // Measured on data_, since the parameter has been moved from.
  bounds_ = data_.bounds();
  ++version_;
}

// Parts and textures are replaced together because the parts hold raw pointers into the textures.
void MeshAsset::SetParts(std::vector<Part> parts, std::vector<std::unique_ptr<Texture2D>> textures) {
  parts_ = std::move(parts);
  textures_ = std::move(textures);
  ++version_;
}

// With duplicate names the lowest index wins.
int MeshAsset::FindNode(std::string_view name) const {
  for (size_t i = 0; i < nodes_.size(); ++i)
    if (nodes_[i].name == name) return int(i);
  return -1;
}

std::string MeshAsset::NodePath(int node) const {
  if (node < 0 || size_t(node) >= nodes_.size()) return {};
  std::string path = nodes_[size_t(node)].name;
  // Climbs until a negative parent marks the root, putting each name in front: "hand" under "arm"
  // under "body" gives "body/arm/hand".
  for (int p = nodes_[size_t(node)].parent; p >= 0; p = nodes_[size_t(p)].parent)
    path = nodes_[size_t(p)].name + "/" + path;
  return path;
}

// The pointer refers into clips_, so replacing the clips invalidates it.
const AnimationClip* MeshAsset::FindClip(std::string_view name) const {
  for (const AnimationClip& c : clips_)
    if (c.name == name) return &c;
  return nullptr;
}

MeshAsset* MeshAsset::Create(MeshData data, std::string name) {
  auto m = std::make_unique<MeshAsset>();
  m->SetData(std::move(data));
  m->name = std::move(name);
  // Taken before the move below empties m; the caller gets a pointer it must not delete.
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
  assets.RegisterLoader(".gltf", &LoadGltf);
  assets.RegisterLoader(".glb", &LoadGltf);
}

}  // namespace engine
