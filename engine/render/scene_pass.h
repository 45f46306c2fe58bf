// The 3D drawing step: every enabled camera, by depth, draws the mesh renderers it sees.
#pragma once

#include <cstdint>
#include <unordered_map>
#include <vector>

#include "engine/render/renderer.h"
#include "engine/render/scene_components.h"
#include "engine/render/sprite_renderer.h"

namespace engine {

class ParticleSystem;

// One per renderer; call Draw inside the renderer's frame, before the interface is submitted.
// Per camera: mesh renderers on its layers are culled against its frustum, opaque ones are drawn
// front to back, transparent ones (material alpha below 1) back to front after them. Lit materials
// get the brightest directional light and the nearest point and spot lights that reach them; when that
// light has shadows, casting renderers are drawn into its shadow map first, over the scene's bounds.
// Particle systems come last, furthest first, over everything.
class ScenePass {
 public:
  explicit ScenePass(Renderer& renderer) : renderer_(renderer) {}
  ~ScenePass();
  ScenePass(const ScenePass&) = delete;
  ScenePass& operator=(const ScenePass&) = delete;

  // Draws the current world's scene.
  void Draw();

  // Uploads not used for this many draws are let go (their asset has gone).
  int keepFrames = 120;
  size_t cachedMeshes() const { return meshes_.size(); }
  // Renderer targets held for render textures and for cameras' post-processing.
  size_t heldTargets() const { return targets_.size() + postTargets_.size(); }

 private:
  struct Upload {
    uint32_t handle = 0;  // Mesh or Texture id
    uint64_t version = 0;
    int lastUsed = 0;
  };
  struct Item {
    MeshRenderer* renderer = nullptr;
    int part = 0;
    MeshData::Bounds bounds;
    float depth = 0.0f;  // along the camera's forward axis
    bool transparent = false;
  };

  // The upload of a part of the mesh (part 0 of a mesh without parts is the whole mesh).
  Mesh MeshOf(MeshAsset& asset, size_t part);
  RenderTarget TargetOf(RenderTexture& texture);
  RenderTarget PostTargetOf(Camera& camera, glm::ivec2 size);
  Texture TextureOf(Texture2D& texture);
  void DrawCamera(Camera& camera);
  void DrawParticles(Camera& camera, const glm::vec3& eye, const glm::vec3& forward);
  void DrawShadowMap(const glm::vec3& lightDirection);
  void Evict();

  Renderer& renderer_;
  std::unordered_map<uint64_t, Upload> meshes_;
  std::unordered_map<uint64_t, Upload> textures_;
  struct HeldTarget {
    Ref<Entity> owner;  // the render texture or camera it is for; let go once that has gone
    RenderTarget target;
    glm::ivec2 size{0};
    int lastUsed = 0;
  };
  std::unordered_map<const void*, HeldTarget> targets_;      // by render texture
  std::unordered_map<const void*, HeldTarget> postTargets_;  // by camera
  int draws_ = 0;
  // Gathered once a frame, shared by every camera.
  std::vector<MeshRenderer*> renderers_;
  std::vector<LocalLight> localLights_;
  std::vector<ParticleSystem*> particleSystems_;
  // Scratch kept between frames so a frame allocates nothing once warm.
  std::vector<Item> items_;
  std::vector<std::pair<float, int>> nearest_;
  std::vector<LocalLight> chosen_;
  std::vector<std::pair<float, ParticleSystem*>> particleOrder_;
  std::vector<ParticleQuad> quads_;
  SpritePass sprites_;
};

}  // namespace engine
