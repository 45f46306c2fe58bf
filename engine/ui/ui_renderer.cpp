/*
 * Converts interface quads into renderer quads, resolving each texture through a cache that
 * survives between frames. Each Submit advances a counter, Resolve stamps the entries it touches
 * with it, and a sweep after the quads drops entries left unstamped too long. The `owned` flag
 * decides whether a texture may be destroyed here.
 */
#include "engine/ui/ui_renderer.h"

#include "engine/text/font.h"
#include "engine/ui/sprite.h"

namespace engine {

UiRenderer::~UiRenderer() {
  for (auto& [key, e] : cache_)
    if (e.owned && e.texture) renderer_.DestroyTexture(e.texture);
}

Texture UiRenderer::Resolve(const UiTexture& texture) {
  if (texture.kind == UiTexture::Kind::None) return {};
  Entry& e = cache_[texture.key];
  e.lastUsed = submits_;
  if (texture.kind == UiTexture::Kind::Picture) {
    Texture2D* t = texture.texture;
    if (!t) return {};
    if (Texture held = t->rendererTexture()) {
      // An earlier upload of our own is released before its handle is overwritten; from then on
      // the entry only borrows the picture's texture.
      if (e.owned && e.texture && e.texture != held) renderer_.DestroyTexture(e.texture);
      e.texture = held;
      e.owned = false;
      return held;
    }
    glm::ivec2 size(t->width(), t->height());
    if (e.texture && e.owned && e.version == t->version()) return e.texture;
    TextureOptions options;
    options.filter =
        t->filterMode == Texture2D::FilterMode::Point ? TextureFilter::Point : TextureFilter::Linear;
    // The same size is updated in place; a new size needs a new texture.
    if (e.texture && e.owned && e.size == size) {
      renderer_.UpdateTexture(e.texture, t->image().pixels);
    } else {
      if (e.texture && e.owned) renderer_.DestroyTexture(e.texture);
      e.texture = renderer_.CreateTexture(t->image(), options);
    }
    e.owned = true;
    e.version = t->version();
    e.size = size;
    return e.texture;
  }
  // A glyph page: uploaded whole when it is new or has new glyphs.
  Font* font = texture.font;
  if (!font || texture.page < 0 || texture.page >= font->pageCount()) return {};
  const AtlasPage& page = font->page(texture.page);
  glm::ivec2 size(page.width, page.height);
  if (!e.texture || e.size != size) {
    if (e.texture && e.owned) renderer_.DestroyTexture(e.texture);
    e.texture = renderer_.CreateTexture(page.width, page.height, TextureFormat::R8, page.pixels);
    e.size = size;
    e.owned = true;
    // Cleared once the pixels are uploaded, so an unchanged page is not sent again.
    font->ClearDirty(texture.page);
  } else if (page.dirty) {
    renderer_.UpdateTexture(e.texture, page.pixels);
    font->ClearDirty(texture.page);
  }
  return e.texture;
}

void UiRenderer::Submit(const UiDrawList& list) {
  ++submits_;
  for (const UiCanvasDraw& canvas : list.canvases)
    for (const UiQuad& q : canvas.quads) {
      Quad2D quad;
      quad.corners = q.corners;
      quad.texture = Resolve(q.texture);
      quad.clip = q.clip;
      quad.material = q.material;
      renderer_.DrawQuad(quad);
    }
  // Pictures and fonts that stopped showing (or went away) give their textures back.
  for (auto it = cache_.begin(); it != cache_.end();) {
    // With keepFrames at 120, an entry last used at submit 10 goes at submit 131, when the gap
    // reaches 121.
    if (submits_ - it->second.lastUsed > keepFrames) {
      if (it->second.owned && it->second.texture) renderer_.DestroyTexture(it->second.texture);
      // Erasing invalidates the iterator, so the loop continues from the one returned.
      it = cache_.erase(it);
    } else {
      ++it;
    }
  }
}

}  // namespace engine
