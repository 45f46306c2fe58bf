// The headless backend: takes every call and checks it like any other, but draws nothing.
#pragma once

#include "engine/render/renderer.h"

namespace engine {

// Satisfies the renderer interface without a graphics device. Create and upload hooks report
// success, while update, destroy and drawing hooks do nothing. Both read hooks clear the output
// and return false, so a caller is not handed stale pixels as a picture. The screen size is the
// only state: the constructor sets it, SetScreenSize replaces it and DoScreenSize reports it.
class NullRenderer final : public Renderer {
 public:
  explicit NullRenderer(glm::ivec2 screenSize = {1280, 720}) : screen_(screenSize) {}

  void SetScreenSize(glm::ivec2 size) { screen_ = size; }

 protected:
  glm::ivec2 DoScreenSize() const override { return screen_; }
  // True although nothing is stored, so creation does not count as failed when running headless.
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
  void DoBeginFrame(const glm::vec4&) override {}
  void DoBeginCamera(const CameraParams&, uint32_t, glm::ivec4, glm::ivec2) override {}
  void DoDrawMesh(uint32_t, const glm::mat4&, const Material&, uint32_t) override {}
  void DoDrawLine(const MeshData&, const glm::vec4&) override {}
  void DoEndCamera() override {}
  void DoEndFrame(const Batch2D&, std::span<const Batch2D::Run>) override {}
  bool DoReadPixels(std::vector<uint8_t>& rgba, glm::ivec2 size) override;

 private:
  glm::ivec2 screen_;
};

}  // namespace engine
