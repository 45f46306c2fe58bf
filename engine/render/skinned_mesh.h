// A mesh whose vertices follow the bones of a skeleton: the model's nodes become objects below the
// renderer's object, and each drawing step bends the mesh to where those objects are.
#pragma once

#include <glm/glm.hpp>
#include <memory>
#include <vector>

#include "engine/render/scene_components.h"

namespace engine {

// Skinning runs on the CPU in the drawing step, after every LateUpdate, so bones turned late in the
// frame (aiming) are drawn as turned. The bent mesh is drawn like any mesh renderer's (culled by its
// bent box, lit, casting shadows), so every backend draws it alike; low-poly characters keep it cheap.
class SkinnedMeshRenderer final : public MeshRenderer {
  ENGINE_TYPE(SkinnedMeshRenderer, MeshRenderer)
 public:
  SkinnedMeshRenderer();
  ~SkinnedMeshRenderer() override;

  // The model ("mesh" in content): a glTF file with a skin. `mesh` is the bent copy drawn each frame.
  Ref<MeshAsset> sharedMesh;

  // Each node of the model as an object below this one, by the node's path of names: a child already
  // there with that name is taken (it keeps its components; its placement becomes the model's rest
  // pose), a missing one is made.
  void Awake() override;
  void Reflect(Archive& a) override;
  // Binds again, after `sharedMesh` changed.
  void Rebuild();

  // The object of node `index` of the model (nothing before Awake or once it has gone).
  Transform* Bone(int index) const;
  Transform* FindBone(std::string_view nodeName) const;
  size_t boneCount() const { return bones_.size(); }

  // Bends the mesh to the bones' current places (the drawing step calls it).
  void Skin();
  // Of the last Skin, per joint of the model's first skin: joint's world placement times its inverse
  // bind matrix, in this object's space. A vertex of weight 1 on a joint lands at matrix x position.
  const std::vector<glm::mat4>& jointMatrices() const {
    return skinMatrices_.empty() ? noJoints_ : skinMatrices_.front();
  }

 private:
  std::vector<Ref<Object>> bones_;  // per node of the model
  std::unique_ptr<MeshAsset> bent_;
  std::vector<std::vector<glm::mat4>> skinMatrices_;  // per skin of the model, per joint
  const std::vector<glm::mat4> noJoints_;
};

}  // namespace engine
