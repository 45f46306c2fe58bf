// Hands a frame's interface draw list to a renderer: uploads pictures and glyph pages, then the quads.
#pragma once

#include <cstdint>
#include <unordered_map>

#include "engine/render/renderer.h"
#include "engine/ui/draw_list.h"

namespace engine {

// Keeps the renderer textures made for interface pictures and glyph pages between frames. One per
// renderer; call Submit inside the renderer's frame (quads are drawn after every camera).
class UiRenderer {
 public:
  explicit UiRenderer(Renderer& renderer) : renderer_(renderer) {}
  ~UiRenderer();
  UiRenderer(const UiRenderer&) = delete;
  UiRenderer& operator=(const UiRenderer&) = delete;

  void Submit(const UiDrawList& list);
  // The renderer texture a quad's texture resolves to (made or updated as needed).
  Texture Resolve(const UiTexture& texture);
  // Textures not used for this many submits are let go (their picture or font has gone).
  int keepFrames = 120;
  size_t cachedTextures() const { return cache_.size(); }

 private:
  struct Entry {
    Texture texture;
    uint64_t version = 0;
    glm::ivec2 size{0};
    int lastUsed = 0;
    bool owned = true;  // made here (not a renderer texture a picture points to)
  };
  Renderer& renderer_;
  std::unordered_map<uint64_t, Entry> cache_;
  int submits_ = 0;
};

}  // namespace engine
