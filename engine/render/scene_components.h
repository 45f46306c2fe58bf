// The parts of a 3D scene: cameras that look at it, meshes drawn in it, and the lights on them.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <string>
#include <vector>

#include "engine/core/enum_values.h"
#include "engine/render/camera.h"
#include "engine/render/material.h"
#include "engine/render/mesh_asset.h"
#include "engine/render/render_texture.h"
#include "engine/scene/object.h"
#include "engine/ui/sprite.h"

namespace engine {

// A view of the scene from its object's transform, drawn in step 6 of the frame by the scene pass.
class Camera final : public Component {
  ENGINE_TYPE(Camera, Component)
 public:
  static constexpr const char* kMainTag = "MainCamera";

  float fieldOfView = 60.0f;  // vertical, degrees
  float nearClipPlane = 0.3f;
  float farClipPlane = 1000.0f;
  bool orthographic = false;
  float orthographicSize = 5.0f;
  glm::vec4 rect{0.0f, 0.0f, 1.0f, 1.0f};  // viewport: x, y, width, height as fractions of the target
  CameraClear clearFlags = CameraClear::Color;
  glm::vec4 backgroundColor{0.19f, 0.3f, 0.47f, 1.0f};
  float depth = 0.0f;                  // lower draws first
  uint32_t cullingMask = 0xffffffffu;  // the object layers it draws

  // Draws its picture through the depth-of-field override of the volume in effect, if any.
  bool postProcessing = false;

  // A render target to draw into instead of the screen (made at run time with its size).
  RenderTarget targetTexture() const { return target_; }
  void SetTargetTexture(RenderTarget target, glm::ivec2 size);
  // Or a render texture, which the scene pass makes on the renderer; nothing draws to the screen.
  RenderTexture* renderTexture() const { return renderTexture_.get(); }
  void SetTargetTexture(RenderTexture* texture) { renderTexture_ = Ref<RenderTexture>(texture); }

  // The first enabled camera on an active object tagged "MainCamera", or nothing.
  static Camera* main();
  // Enabled cameras on active objects, by depth; equal depths keep their creation order.
  static std::vector<Camera*> allCameras();

  bool SeesLayer(int layer) const { return layer >= 0 && layer < 32 && ((cullingMask >> layer) & 1u) != 0; }
  // Pixels of what it draws into: its target, else the screen.
  glm::ivec2 targetSize() const;
  CameraParams Params() const;
  Ray ViewportPointToRay(glm::vec2 viewportPoint) const;
  Ray ScreenPointToRay(glm::vec2 screenPoint) const;
  // Through the middle of the viewport: what the player looks at.
  Ray ViewportCenterRay() const { return ViewportPointToRay({0.5f, 0.5f}); }
  glm::vec3 WorldToScreenPoint(const glm::vec3& world) const;

  void Reflect(Archive& a) override;

 private:
  RenderTarget target_;
  glm::ivec2 targetSize_{0};
  Ref<RenderTexture> renderTexture_;
};

// How one part of a mesh is shaded, as content names it.
struct MeshMaterial {
  std::string shader = "Lit/Color";  // a built-in shader name (see FindShader)
  glm::vec4 color{1.0f};             // alpha below 1 draws it as transparent, after the opaque ones
  Ref<Texture2D> texture;

  Material ToMaterial() const;
  bool transparent() const { return color.a < 1.0f; }
  void Reflect(Archive& a);
};

// Draws a mesh asset at its object's transform, on its object's layer.
class MeshRenderer : public Component {
  ENGINE_TYPE(MeshRenderer, Component)
 public:
  Ref<MeshAsset> mesh;
  // One per part of the mesh, in order; a part with none listed here is drawn with its own material
  // from the mesh's file (base colour and picture, lit), and a mesh of one part lit white.
  std::vector<MeshMaterial> materials;
  bool castShadows = true;

  // The parts it draws: the mesh's parts, or 1 for a mesh drawn whole.
  size_t partCount() const;

  // The mesh's box in world space (nothing drawn when there is no mesh).
  MeshData::Bounds worldBounds() const;

  void Reflect(Archive& a) override;
};

enum class LightType { Spot = 0, Directional = 1, Point = 2 };
ENGINE_ENUM_VALUES(LightType, Spot, Directional, Point)

// Light from its object: a directional light shines along the object's forward axis, a spot light
// in a cone around it, a point light every way; spot and point lights reach `range`.
class Light final : public Component {
  ENGINE_TYPE(Light, Component)
 public:
  LightType type = LightType::Point;  // "lightType" in content
  glm::vec3 color{1.0f};
  float intensity = 1.0f;
  float range = 10.0f;
  float spotAngle = 30.0f;  // the whole cone, degrees
  // Directional lights only: the lit one casts a shadow map from the casting mesh renderers.
  bool shadows = false;

  // As a draw sees it (point and spot lights).
  LocalLight ToLocal() const;

  void Reflect(Archive& a) override;
};

void RegisterSceneTypes();

}  // namespace engine
