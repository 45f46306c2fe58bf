// The drawing interface: resources by handle, the frame (3D per camera, then the 2D batch), read-back.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <span>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/render/batch2d.h"
#include "engine/render/camera.h"
#include "engine/render/handles.h"
#include "engine/render/image.h"
#include "engine/render/material.h"
#include "engine/render/mesh.h"
#include "engine/render/particle_quad.h"

namespace engine {

enum class TextureFormat { RGBA8, R8 };
enum class TextureFilter { Linear, Point };
enum class TextureWrap { Clamp, Repeat };

struct TextureOptions {
  TextureFilter filter = TextureFilter::Linear;
  TextureWrap wrap = TextureWrap::Clamp;
};

struct TextureInfo {
  int width = 0;
  int height = 0;
  TextureFormat format = TextureFormat::RGBA8;
  TextureOptions options;
  RenderTarget target;  // set when this is a render target's colour buffer

  int channels() const { return format == TextureFormat::R8 ? 1 : 4; }
};

struct RenderTargetOptions {
  bool depth = true;  // a 24-bit depth buffer, so cameras drawing into it depth-test
  TextureFilter filter = TextureFilter::Linear;
  // The depth buffer can be read by a later pass (depth of field); implies `depth`.
  bool depthTexture = false;
};

// A blur by distance from the camera over a camera's finished picture. Distances are along the view
// axis, in world units; the blur grows from nothing to `maxRadius` pixels (of a 720-pixel-high
// picture) between `blurStart` and `blurStart + blurRange`, and likewise nearer than `focusDistance`.
struct DepthOfFieldParams {
  float focusDistance = 10.0f;
  float blurStart = 10.0f;
  float blurRange = 10.0f;
  float maxRadius = 6.0f;
  float nearClip = 0.3f;  // of the camera that drew the picture
  float farClip = 1000.0f;
};

struct RenderTargetInfo {
  int width = 0;
  int height = 0;
  RenderTargetOptions options;
  Texture texture;
};

// What one frame submitted; reset by BeginFrame, kept after EndFrame.
struct RenderStats {
  int cameras = 0;
  int meshDraws = 0;
  int culled = 0;         // mesh renderers a scene pass left out as outside a camera's view
  int shadowCasters = 0;  // meshes drawn into the shadow map
  int triangles = 0;      // of meshes and line ribbons
  int lineStrips = 0;
  int particles = 0;  // camera-facing particle squares
  int quads = 0;
  int postPasses = 0;  // depth-of-field passes
  int batches = 0;     // 2D draws after grouping
  int sprites = 0;     // world-space sprites among the quads
  int rejected = 0;    // calls refused (out of order, stale handles, bad sizes)
};

// Calls are checked here, the same for every backend; a backend only draws.
// Texture pixels are passed in rows from the top of the picture.
class Renderer {
 public:
  virtual ~Renderer() = default;
  Renderer(const Renderer&) = delete;
  Renderer& operator=(const Renderer&) = delete;

  // Textures. Sizes must match: width x height x channels bytes.
  Texture CreateTexture(int width, int height, TextureFormat format, std::span<const uint8_t> pixels,
                        const TextureOptions& options = {});
  Texture CreateTexture(const Image& image, const TextureOptions& options = {});
  Texture LoadTexture(const std::string& pngPath, const TextureOptions& options = {});
  bool UpdateTexture(Texture texture, std::span<const uint8_t> pixels);
  // A sub-rectangle, x and y from the top-left of the picture (glyphs into an atlas).
  bool UpdateTexture(Texture texture, int x, int y, int width, int height, std::span<const uint8_t> pixels);
  bool SetTextureOptions(Texture texture, const TextureOptions& options);
  void DestroyTexture(Texture texture);
  const TextureInfo* FindTexture(Texture texture) const;

  // Render targets: an RGBA colour texture, drawable like any texture, with optional depth.
  RenderTarget CreateRenderTarget(int width, int height, const RenderTargetOptions& options = {});
  const RenderTargetInfo* FindRenderTarget(RenderTarget target) const;
  Texture TargetTexture(RenderTarget target) const;
  // RGBA rows from the top.
  bool ReadTarget(RenderTarget target, std::vector<uint8_t>& rgba);
  void DestroyRenderTarget(RenderTarget target);

  Mesh CreateMesh(const MeshData& data);
  bool UpdateMesh(Mesh mesh, const MeshData& data);
  void DestroyMesh(Mesh mesh);
  bool IsAlive(Mesh mesh) const { return meshes_.count(mesh.id) != 0; }
  int triangleCount(Mesh mesh) const;

  int textureCount() const { return int(textures_.size()); }
  int meshCount() const { return int(meshes_.size()); }
  int targetCount() const { return int(targets_.size()); }

  // 0 draws without multisampling; any higher level with 4 samples where the screen has them.
  void SetQualityLevel(int level);
  int qualityLevel() const { return quality_; }
  int msaaSamples() const { return quality_ > 0 ? 4 : 0; }

  // The frame: BeginFrame, then per camera BeginCamera / draws / EndCamera, quads at any point, EndFrame.
  void BeginFrame(const glm::vec4& clearColor);
  void SetLighting(const Lighting& lighting) { lighting_ = lighting; }
  const Lighting& lighting() const { return lighting_; }
  // False, and no pass opened, for a camera with a stale target or an empty viewport.
  bool BeginCamera(const CameraParams& camera);
  // Lit kinds add up to kMaxLocalLights of `lights` (the rest are ignored) to the frame's lighting.
  void DrawMesh(Mesh mesh, const glm::mat4& model, const Material& material,
                std::span<const LocalLight> lights = {});
  // The directional light's shadow map for this frame: the depth of the casters seen through
  // `lightViewProj`, drawn before the cameras; lit draws of the frame are then shaded by it.
  bool BeginShadowPass(const glm::mat4& lightViewProj);
  void DrawShadowCaster(Mesh mesh, const glm::mat4& model);
  void EndShadowPass();
  bool shadowsReady() const { return shadowReady_; }
  const glm::mat4& shadowMatrix() const { return shadowMatrix_; }
  // What a scene pass left out of the camera's view; counted only.
  void NoteCulled(int count) { stats_.culled += count; }
  void DrawLineStrip(std::span<const glm::vec3> points, float width, const glm::vec4& color);
  // Squares turned to face the camera, drawn over the scene without writing depth.
  void DrawParticles(std::span<const ParticleQuad> quads, ParticleBlend blend);
  void EndCamera();
  // Outside a camera pass: blurs `source` (a target with a depth texture) by depth into `destination`
  // (none: the screen) over `rect`, pixels of the destination from its bottom-left.
  bool DrawDepthOfField(RenderTarget source, RenderTarget destination, glm::ivec4 rect,
                        const DepthOfFieldParams& params);
  // Drawn after every camera, in the order given.
  void DrawQuad(const Quad2D& quad);
  // A world-space sprite a camera projected into the 2D batch: a quad, also counted and recorded.
  void DrawSprite(const Quad2D& quad, int sortingOrder);
  void EndFrame();
  // The finished frame as RGBA rows from the top; call between EndFrame and the buffer swap.
  bool ReadPixels(std::vector<uint8_t>& rgba, glm::ivec2& size);

  glm::ivec2 screenSize() const { return DoScreenSize(); }
  bool inFrame() const { return inFrame_; }
  bool inCamera() const { return inCamera_; }
  const RenderStats& frameStats() const { return stats_; }
  int frameCount() const { return frames_; }

 protected:
  Renderer() = default;

  virtual glm::ivec2 DoScreenSize() const = 0;
  virtual bool DoCreateTexture(uint32_t id, const TextureInfo& info, std::span<const uint8_t> pixels) = 0;
  virtual void DoUpdateTexture(uint32_t id, const TextureInfo& info, int x, int y, int width, int height,
                               std::span<const uint8_t> pixels) = 0;
  virtual void DoSetTextureOptions(uint32_t id, const TextureInfo& info) = 0;
  virtual void DoDestroyTexture(uint32_t id) = 0;
  virtual bool DoCreateTarget(uint32_t id, uint32_t textureId, const RenderTargetInfo& info) = 0;
  virtual bool DoReadTarget(uint32_t id, const RenderTargetInfo& info, std::vector<uint8_t>& rgba) = 0;
  virtual void DoDestroyTarget(uint32_t id) = 0;
  // Called for a new mesh and again for an update of the same id.
  virtual bool DoUploadMesh(uint32_t id, const MeshData& data) = 0;
  virtual void DoDestroyMesh(uint32_t id) = 0;
  virtual void DoSetQuality(int level) = 0;
  virtual void DoBeginFrame(const glm::vec4& clearColor) = 0;
  // targetId 0 is the screen; rect is the viewport in pixels of the target.
  virtual void DoBeginCamera(const CameraParams& camera, uint32_t targetId, glm::ivec4 rect,
                             glm::ivec2 targetSize) = 0;
  // textureId 0 draws as white.
  virtual void DoDrawMesh(uint32_t meshId, const glm::mat4& model, const Material& material,
                          uint32_t textureId, std::span<const LocalLight> lights) = 0;
  virtual void DoDrawLine(const MeshData& ribbon, const glm::vec4& color) = 0;
  // Four coloured vertices and two triangles per particle, in world space.
  virtual void DoDrawParticles(const MeshData& quads, ParticleBlend blend) = 0;
  virtual void DoBeginShadowPass(const glm::mat4& lightViewProj) = 0;
  virtual void DoDrawShadowCaster(uint32_t meshId, const glm::mat4& model) = 0;
  virtual void DoEndShadowPass() = 0;
  virtual void DoEndCamera() = 0;
  virtual void DoDrawDepthOfField(uint32_t sourceId, uint32_t destinationId, glm::ivec4 rect,
                                  const DepthOfFieldParams& params) = 0;
  // A sprite's quad as it joins the batch (headless backends record it).
  virtual void DoDrawSprite(const Quad2D& /*quad*/, int /*sortingOrder*/) {}
  // Only runs whose textures are alive (or none) are passed.
  virtual void DoEndFrame(const Batch2D& batch, std::span<const Batch2D::Run> runs) = 0;
  virtual bool DoReadPixels(std::vector<uint8_t>& rgba, glm::ivec2 size) = 0;

 private:
  bool Reject(const std::string& message);
  uint32_t NextId() { return ++lastId_; }

  std::unordered_map<uint32_t, TextureInfo> textures_;
  std::unordered_map<uint32_t, RenderTargetInfo> targets_;
  std::unordered_map<uint32_t, int> meshes_;  // triangle count
  uint32_t lastId_ = 0;
  int quality_ = 0;
  Lighting lighting_;
  bool inFrame_ = false;
  bool inCamera_ = false;
  bool inShadow_ = false;
  bool shadowReady_ = false;
  glm::mat4 shadowMatrix_{1.0f};
  CameraParams camera_;
  Batch2D batch_;
  RenderStats stats_;
  int frames_ = 0;
};

// ReadPixels into a PNG file: what `--screenshot` writes.
bool WriteScreenshot(Renderer& renderer, const std::string& path);

}  // namespace engine
