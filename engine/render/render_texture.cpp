/*
 * Creates render textures that the current world owns and hands callers a plain pointer. Release
 * drops the picture but leaves the object in the world's list, so a held pointer can still be
 * asked whether it was released.
 */
#include "engine/render/render_texture.h"

#include <algorithm>
#include <vector>

#include "engine/scene/world.h"

namespace engine {
namespace {

struct RuntimeRenderTextures {
  std::vector<std::unique_ptr<RenderTexture>> owned;
};

}  // namespace

RenderTexture::RenderTexture() = default;
RenderTexture::~RenderTexture() = default;

void RenderTexture::Release() {
  // A second Release does nothing.
  if (!alive()) return;
  MarkDead();
  texture_.reset();
}

RenderTexture* RenderTexture::Create(int width, int height, int depthBits, Texture2D::FilterMode filter,
                                     std::string name) {
  auto t = std::make_unique<RenderTexture>();
  t->width_ = std::max(width, 1);
  t->height_ = std::max(height, 1);
  // Any positive request becomes 24 bits, the rest 0.
  t->depthBits_ = depthBits > 0 ? 24 : 0;
  t->filter_ = filter;
  t->name = std::move(name);
  t->texture_ = std::make_unique<Texture2D>();
  t->texture_->filterMode = filter;
  t->texture_->name = t->name;
  // Sized before the renderer has it, so layouts that read the picture's size see the right one.
  t->texture_->SetRendererTexture({}, t->width_, t->height_);
  // Taken before the move below empties `t`.
  RenderTexture* raw = t.get();
  World::current().Static<RuntimeRenderTextures>().owned.push_back(std::move(t));
  return raw;
}

}  // namespace engine
