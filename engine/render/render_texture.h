// A picture a camera draws into at run time, shown by raw images through its colour texture.
#pragma once

#include <memory>
#include <string>

#include "engine/data/asset.h"
#include "engine/ui/sprite.h"

namespace engine {

class RenderTexture final : public Asset {
  ENGINE_TYPE(RenderTexture, Asset)
 public:
  RenderTexture();
  ~RenderTexture() override;

  int width() const { return width_; }
  int height() const { return height_; }
  int depthBits() const { return depthBits_; }  // 0 or 24
  int antiAliasing() const { return 1; }        // drawn without multisampling
  Texture2D::FilterMode filterMode() const { return filter_; }

  // What a raw image shows: the colour buffer, once the scene pass has made it on the renderer.
  // Nothing once released.
  Texture2D* texture() const { return texture_.get(); }

  // Gives the renderer's target back (the scene pass lets it go on its next draw); references to
  // this texture and to its picture read as nothing from here on.
  void Release();
  bool released() const { return !alive(); }

  // Owned by the current world; its memory lives as long as the world does.
  static RenderTexture* Create(int width, int height, int depthBits, Texture2D::FilterMode filter,
                               std::string name = "");

 private:
  int width_ = 1;
  int height_ = 1;
  int depthBits_ = 24;
  Texture2D::FilterMode filter_ = Texture2D::FilterMode::Bilinear;
  std::unique_ptr<Texture2D> texture_;
};

}  // namespace engine
