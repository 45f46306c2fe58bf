/*
 * Rebuild binds a model: it finds or makes one object per node, then copies the model's parts into
 * a private mesh that is the one drawn. Skin reads the untouched vertices of the shared model,
 * moves them by the bones' current placement and writes the result into that copy, so bending
 * never accumulates from frame to frame. Positions are kept in this object's local space. Bones
 * are held by node index, which ties the joint lists, the parts' nodes and Bone together.
 */
#include "engine/render/skinned_mesh.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/scene/world.h"

namespace engine {

SkinnedMeshRenderer::SkinnedMeshRenderer() = default;
SkinnedMeshRenderer::~SkinnedMeshRenderer() = default;

// Goes straight to Component: the key "mesh" stands for the shared model, while the inherited
// `mesh` points at the bent copy, which Rebuild makes again from it.
void SkinnedMeshRenderer::Reflect(Archive& a) {
  Component::Reflect(a);
  a("mesh", sharedMesh);
  a("materials", materials);
  a("castShadows", castShadows);
}

void SkinnedMeshRenderer::Awake() { Rebuild(); }

void SkinnedMeshRenderer::Rebuild() {
  bones_.clear();
  bent_.reset();
  mesh = nullptr;
  const MeshAsset* model = sharedMesh.get();
  if (!model) return;
  const auto& nodes = model->nodes();
  for (size_t i = 0; i < nodes.size(); ++i) {
    const MeshAsset::Node& n = nodes[i];
    // Parents must come before their children in the node list, since the parent's bone is read
    // from the entries already added.
    Object* parent = n.parent < 0 ? &object() : bones_[size_t(n.parent)].get();
    Object* bone = nullptr;
    if (parent) {
      for (const auto& child : parent->children())
        if (child->alive() && child->name == n.name) {
          bone = child.get();
          break;
        }
      if (!bone) bone = world().CreateObject(n.name, parent);
      Transform& t = bone->transform();
      t.localPosition = n.position;
      t.localRotation = n.rotation;
      t.localScale = n.scale;
    }
    // Added even when null, so that bones_[i] stays the bone of node i.
    bones_.emplace_back(bone);
  }
  bent_ = std::make_unique<MeshAsset>();
  bent_->name = model->name + " (bent)";
  std::vector<MeshAsset::Part> parts;
  for (const MeshAsset::Part& p : model->parts()) {
    MeshAsset::Part copy;
    copy.name = p.name;
    copy.baseColor = p.baseColor;
    copy.texture = p.texture;  // the model's, which outlives this copy's use of it
    copy.node = p.node;
    // Joints and weights are left out because Skin reads them from the model; these arrays just
    // need the right sizes to be written over.
    copy.data.positions = p.data.positions;
    copy.data.normals = p.data.normals;
    copy.data.uvs = p.data.uvs;
    copy.data.colors = p.data.colors;
    copy.data.indices = p.data.indices;
    parts.push_back(std::move(copy));
  }
  bent_->SetParts(std::move(parts), {});
  bent_->PartsEdited(model->bounds());
  mesh = bent_.get();
}

Transform* SkinnedMeshRenderer::Bone(int index) const {
  if (index < 0 || size_t(index) >= bones_.size()) return nullptr;
  Object* o = bones_[size_t(index)].get();
  return o ? &o->transform() : nullptr;
}

Transform* SkinnedMeshRenderer::FindBone(std::string_view nodeName) const {
  const MeshAsset* model = sharedMesh.get();
  return model ? Bone(model->FindNode(nodeName)) : nullptr;
}

void SkinnedMeshRenderer::Skin() {
  const MeshAsset* model = sharedMesh.get();
  if (!model || !bent_) return;
  // A model whose parts changed since the bones were bound is bound again before it is bent.
  bool same = model->parts().size() == bent_->parts().size();
  // Stops at the first difference, so unequal part counts never index past the shorter list. Equal
  // vertex counts are what let Skin write out.positions[i] without a check.
  for (size_t i = 0; same && i < model->parts().size(); ++i)
    same = model->parts()[i].data.positions.size() == bent_->parts()[i].data.positions.size();
  // Rebinding also puts the bones back in the rest pose, so this frame is bent from there.
  if (!same) Rebuild();
  if (!bent_) return;
  // Bones are placed in the world; taking this object's own placement out leaves local positions,
  // so it is not applied twice when the mesh is drawn.
  const glm::mat4 toLocal = transform().worldToLocal();
  auto placed = [&](int node) {
    Transform* t = Bone(node);
    // A bone that has gone falls back to its node's rest placement.
    return t ? toLocal * t->localToWorld() : model->nodes()[size_t(node)].world;
  };
  // Each skin's joint matrices once a frame, shared by the parts that follow it.
  skinMatrices_.resize(model->skins().size());
  for (size_t si = 0; si < model->skins().size(); ++si) {
    const MeshAsset::Skin& s = model->skins()[si];
    std::vector<glm::mat4>& out = skinMatrices_[si];
    out.clear();
    for (size_t k = 0; k < s.joints.size(); ++k) out.push_back(placed(s.joints[k]) * s.inverseBind[k]);
  }
  MeshData::Bounds bounds;
  bool first = true;
  for (size_t pi = 0; pi < model->parts().size(); ++pi) {
    const MeshAsset::Part& src = model->parts()[pi];
    MeshData& out = bent_->EditPart(pi);
    const bool skinned = src.skin >= 0 && size_t(src.skin) < model->skins().size() &&
                         src.data.joints.size() == src.data.positions.size() &&
                         src.data.weights.size() == src.data.positions.size();
    glm::mat4 rigid(1.0f);
    // At rest the two matrices cancel to the identity; a node moved by 2 along x from rest shifts
    // the whole part by 2.
    if (!skinned && src.node >= 0) {
      // Not skinned: the part's vertices were baked at rest and move rigidly with their node.
      rigid = placed(src.node) * glm::inverse(model->nodes()[size_t(src.node)].world);
    }
    const std::vector<glm::mat4>& joints = skinned ? skinMatrices_[size_t(src.skin)] : noJoints_;
    const size_t n = src.data.positions.size();
    const bool normals = !src.data.normals.empty();
    for (size_t i = 0; i < n; ++i) {
      glm::mat4 m(0.0f);
      if (skinned) {
        const glm::uvec4& j = src.data.joints[i];
        const glm::vec4& w = src.data.weights[i];
        float total = 0.0f;
        for (int c = 0; c < 4; ++c)
          if (w[c] > 0.0f && j[c] < joints.size()) {
            // Two joints at weight 0.5, one unmoved and one shifted by 2, shift the vertex by 1.
            // The sum is not divided by `total`, so it relies on weights that add up to 1.
            m += joints[j[c]] * w[c];
            total += w[c];
          }
        if (total <= 0.0f) m = glm::mat4(1.0f);  // weighted to nothing: stays in bind space
      } else {
        m = rigid;
      }
      const glm::vec3 p = glm::vec3(m * glm::vec4(src.data.positions[i], 1.0f));
      out.positions[i] = p;
      if (normals) {
        glm::vec3 nv = glm::mat3(m) * src.data.normals[i];
        float len = glm::length(nv);
        // Blending and scaling change a normal's length, so it is made unit again; one that
        // collapsed to zero keeps the model's normal instead of dividing by zero.
        out.normals[i] = len > 0.0f ? nv / len : src.data.normals[i];
      }
      // The first vertex seeds the box, so the origin is not included unless the mesh reaches it.
      if (first) {
        bounds.min = bounds.max = p;
        first = false;
      } else {
        bounds.min = glm::min(bounds.min, p);
        bounds.max = glm::max(bounds.max, p);
      }
    }
  }
  bent_->PartsEdited(bounds);
}

}  // namespace engine
