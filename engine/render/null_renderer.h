// The headless backend: takes every call and checks it like any other, but draws nothing. It keeps
// the meshes each frame would have drawn, in order, so tests see what a scene pass submitted.
#pragma once

#include <map>
#include <string>

#include "engine/render/renderer.h"
#include "engine/render/ui_material.h"

namespace engine {

class NullRenderer final : public Renderer {
 public:
  explicit NullRenderer(glm::ivec2 screenSize = {1280, 720}) : screen_(screenSize) {}

  void SetScreenSize(glm::ivec2 size) { screen_ = size; }

  struct Draw {
    int camera = 0;  // the frame's camera pass, from 1
    uint32_t mesh = 0;
    glm::vec3 position{0.0f};  // the model matrix's origin
    ShaderKind shader = ShaderKind::UnlitColor;
    glm::vec4 color{1.0f};
    uint32_t texture = 0;
    std::vector<glm::vec3> lights;  // positions of the local lights passed with it
  };
  // The current (or last finished) frame's mesh draws.
  const std::vector<Draw>& draws() const { return draws_; }
  // An interface run drawn through a material: its shader and its values as the frame's end saw them.
  struct UiMaterialRun {
    std::string shader;
    std::map<std::string, float, std::less<>> floats;
    std::map<std::string, int, std::less<>> ints;
    uint32_t quadCount = 0;
  };
  // The last finished frame's interface runs that had a material, in drawing order.
  const std::vector<UiMaterialRun>& uiMaterialRuns() const { return uiMaterialRuns_; }
  // The frame's camera passes, in order: the target each drew into (0: the screen) and its size.
  struct Pass {
    uint32_t target = 0;
    glm::ivec2 size{0};
    float fieldOfView = 0.0f;
  };
  const std::vector<Pass>& passes() const { return passes_; }
  // The frame's depth-of-field passes, in order.
  struct PostPass {
    uint32_t source = 0;
    uint32_t destination = 0;
    DepthOfFieldParams params;
  };
  const std::vector<PostPass>& postPasses() const { return postPasses_; }
  // The frame's particle draws, in order: one per particle system a camera drew.
  struct ParticleDraw {
    int camera = 0;
    int count = 0;  // particles
    ParticleBlend blend = ParticleBlend::Additive;
    glm::vec3 centre{0.0f};  // the average of their positions
  };
  const std::vector<ParticleDraw>& particleDraws() const { return particleDraws_; }
  // The current (or last finished) frame's world-space sprites, in drawing order.
  struct SpriteDraw {
    int camera = 0;  // the camera pass that drew it
    uint32_t texture = 0;
    int sortingOrder = 0;
    glm::vec2 min{0.0f}, max{0.0f};      // screen pixels the quad covers
    glm::vec2 uvMin{0.0f}, uvMax{0.0f};  // at its bottom-left and top-right corners (flips swap them)
    glm::vec4 color{1.0f};
  };
  const std::vector<SpriteDraw>& sprites() const { return sprites_; }
  // Off, draws are only counted (benchmarks).
  bool recordDraws = true;

 protected:
  glm::ivec2 DoScreenSize() const override { return screen_; }
  bool DoCreateTexture(uint32_t, const TextureInfo&, std::span<const uint8_t>) override { return true; }
  void DoUpdateTexture(uint32_t, const TextureInfo&, int, int, int, int, std::span<const uint8_t>) override {}
  void DoSetTextureOptions(uint32_t, const TextureInfo&) override {}
  void DoDestroyTexture(uint32_t) override {}
  bool DoCreateTarget(uint32_t, uint32_t, const RenderTargetInfo&) override { return true; }
  bool DoReadTarget(uint32_t, const RenderTargetInfo&, std::vector<uint8_t>& rgba) override;
  void DoDestroyTarget(uint32_t) override {}
  bool DoUploadMesh(uint32_t, const MeshData&) override { return true; }
  void DoDestroyMesh(uint32_t) override {}
  void DoSetQuality(int) override {}
  void DoBeginFrame(const glm::vec4&) override {
    draws_.clear();
    sprites_.clear();
    passes_.clear();
    postPasses_.clear();
    particleDraws_.clear();
    camera_ = 0;
  }
  void DoBeginCamera(const CameraParams& camera, uint32_t target, glm::ivec4, glm::ivec2 size) override {
    ++camera_;
    passes_.push_back({target, size, camera.fieldOfView});
  }
  void DoDrawDepthOfField(uint32_t source, uint32_t destination, glm::ivec4,
                          const DepthOfFieldParams& params) override {
    postPasses_.push_back({source, destination, params});
  }
  void DoDrawMesh(uint32_t mesh, const glm::mat4& model, const Material& material, uint32_t texture,
                  std::span<const LocalLight> lights) override {
    if (!recordDraws) return;
    Draw& d = draws_.emplace_back(
        Draw{camera_, mesh, glm::vec3(model[3]), material.shader, material.color, texture, {}});
    for (const LocalLight& l : lights) d.lights.push_back(l.position);
  }
  void DoDrawSprite(const Quad2D& q, int sortingOrder) override {
    if (!recordDraws) return;
    SpriteDraw d{
        camera_,         q.texture.id,    sortingOrder,      q.corners[0].position, q.corners[0].position,
        q.corners[0].uv, q.corners[2].uv, q.corners[0].color};
    for (const Vertex2D& v : q.corners) {
      d.min = glm::min(d.min, v.position);
      d.max = glm::max(d.max, v.position);
    }
    sprites_.push_back(d);
  }
  void DoDrawLine(const MeshData&, const glm::vec4&) override {}
  void DoDrawParticles(const MeshData& quads, ParticleBlend blend) override {
    if (!recordDraws) return;
    glm::vec3 sum(0.0f);
    for (const glm::vec3& p : quads.positions) sum += p;
    int count = int(quads.positions.size() / 4);
    particleDraws_.push_back({camera_, count, blend, sum / float(quads.positions.size())});
  }
  void DoBeginShadowPass(const glm::mat4&) override {}
  void DoDrawShadowCaster(uint32_t, const glm::mat4&) override {}
  void DoEndShadowPass() override {}
  void DoEndCamera() override {}
  void DoEndFrame(const Batch2D&, std::span<const Batch2D::Run> runs) override {
    uiMaterialRuns_.clear();
    if (!recordDraws) return;
    for (const Batch2D::Run& run : runs)
      if (const UiMaterial* m = run.material)
        uiMaterialRuns_.push_back({std::string(m->shader().name()), m->floats(), m->ints(), run.quadCount});
  }
  bool DoReadPixels(std::vector<uint8_t>& rgba, glm::ivec2 size) override;

 private:
  glm::ivec2 screen_;
  std::vector<Draw> draws_;
  std::vector<SpriteDraw> sprites_;
  std::vector<UiMaterialRun> uiMaterialRuns_;
  std::vector<Pass> passes_;
  std::vector<PostPass> postPasses_;
  std::vector<ParticleDraw> particleDraws_;
  int camera_ = 0;
};

}  // namespace engine
