/*
 * Sprites pass through three steps: Resolve picks the picture and pixel rectangle, WorldCorners
 * turns them into a quad in the world, and SpritePass::Draw projects, sorts and submits those
 * quads. Rectangles and texture coordinates both start at the picture's bottom-left, while sheet
 * cells are numbered from the top, so CellRect converts between the two. Resolve must succeed
 * before the other steps use a frame, since they divide by its scale and dereference its texture.
 */
#include "engine/render/sprite_renderer.h"

#include <algorithm>

#include "engine/data/archive.h"
#include "engine/scene/world.h"

namespace engine {

// Whole cells only: a picture 100 wide with cells of 32 has 3 columns. A cell size below 1 gives 0
// and so avoids dividing by zero.
int SpriteSheet::columns() const {
  const Texture2D* t = texture.get();
  return t && cellSize.x >= 1.0f ? t->width() / int(cellSize.x) : 0;
}
int SpriteSheet::rows() const {
  const Texture2D* t = texture.get();
  return t && cellSize.y >= 1.0f ? t->height() / int(cellSize.y) : 0;
}
int SpriteSheet::cellCount() const {
  const int all = columns() * rows();
  // A count larger than the grid is capped, so an index never points at a cell outside the
  // picture.
  return count > 0 ? std::min(count, all) : all;
}

glm::vec4 SpriteSheet::CellRect(int index) const {
  const int n = cellCount();
  if (n <= 0) return glm::vec4(0.0f);
  // The second modulo brings negative indices into range: with 8 cells, -1 becomes 7 and 8 becomes
  // 0.
  index = ((index % n) + n) % n;
  const int col = index % columns(), row = index / columns();
  // Counted from the top; rectangles are from the bottom.
  const int w = int(cellSize.x), h = int(cellSize.y);
  // In a picture 128 high with cells of 32, row 0 starts at y 96 and row 3 at 0.
  const int y = texture->height() - (row + 1) * h;
  return {float(col * w), float(y), float(w), float(h)};
}

void SpriteSheet::Reflect(Archive& a) {
  Asset::Reflect(a);
  a("texture", texture);
  a("cellSize", cellSize);
  a("count", count);
  a("pivot", pivot);
  a("pixelsPerUnit", pixelsPerUnit);
}

bool SpriteRenderer::Resolve(SpriteFrame& out) const {
  // A sheet that is set wins even if it has no usable cell; the sprite is not tried in its place.
  if (SpriteSheet* s = sheet.get()) {
    out.texture = s->texture.get();
    out.rect = s->CellRect(frame);
    out.pivot = s->pivot;
    out.pixelsPerUnit = s->pixelsPerUnit;
  } else if (Sprite* sp = sprite.get()) {
    out.texture = sp->texture.get();
    out.rect = sp->pixelRect();
    out.pivot = sp->pivot;
    out.pixelsPerUnit = sp->pixelsPerUnit;
  } else {
    return false;
  }
  return out.texture && out.rect.z > 0.0f && out.rect.w > 0.0f && out.pixelsPerUnit > 0.0f;
}

std::array<glm::vec3, 4> SpriteRenderer::WorldCorners(const SpriteFrame& f) const {
  // A 64 by 32 rectangle at 100 pixels per unit with a centred pivot spans -0.32 to 0.32 and -0.16
  // to 0.16 before the object's transform.
  const glm::vec2 size = glm::vec2(f.rect.z, f.rect.w) / f.pixelsPerUnit;
  const glm::vec2 min = -f.pivot * size, max = (glm::vec2(1.0f) - f.pivot) * size;
  const glm::mat4 m = transform().localToWorld();
  auto at = [&](float x, float y) { return glm::vec3(m * glm::vec4(x, y, 0.0f, 1.0f)); };
  return {at(min.x, min.y), at(max.x, min.y), at(max.x, max.y), at(min.x, max.y)};
}

void SpriteRenderer::Reflect(Archive& a) {
  Component::Reflect(a);
  a("sprite", sprite);
  a("sheet", sheet);
  a("frame", frame);
  a("color", color);
  a("flipX", flipX);
  a("flipY", flipY);
  a("sortingOrder", sortingOrder);
}

void SpritePass::Draw(Renderer& renderer, const CameraParams& camera, uint32_t cullingMask,
                      glm::ivec2 targetSize, const std::function<Texture(Texture2D&)>& textureOf) {
  if (camera.target) return;
  World& world = World::current();
  const glm::ivec4 rect = camera.PixelRect(targetSize);
  if (rect.z <= 0 || rect.w <= 0) return;
  const glm::mat4 viewProj = camera.ProjectionMatrix(camera.Aspect(targetSize)) * camera.ViewMatrix();
  const glm::vec3 forward = camera.forward();
  items_.clear();
  int order = 0;
  for (SpriteRenderer* s : world.FindAll<SpriteRenderer>()) {
    // Counted before anything is skipped, so it is the sprite's place in the world's list whatever
    // else is hidden.
    ++order;
    const int layer = s->object().layer;
    // The range is tested before the shift, as shifting a 32-bit mask by a negative number or by
    // 32 and more is undefined.
    if (!s->enabled() || layer < 0 || layer > 31 || !((cullingMask >> layer) & 1u)) continue;
    SpriteFrame f;
    if (!s->Resolve(f)) continue;
    // Measured at the object's position, so the clip range takes or drops a sprite whole, and a
    // tilted one sorts by that single point.
    const float depth = glm::dot(s->transform().position() - camera.position, forward);
    if (depth < camera.nearClip || depth > camera.farClip) continue;
    items_.push_back({s, f, depth, order});
  }
  // Sorting order first; within one, further ones first so nearer ones cover them.
  std::sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
    if (a.renderer->sortingOrder != b.renderer->sortingOrder)
      return a.renderer->sortingOrder < b.renderer->sortingOrder;
    if (a.depth != b.depth) return a.depth > b.depth;
    // std::sort does not keep equal elements in order; this tie-break stops overlapping sprites at
    // one depth from swapping between frames.
    return a.order < b.order;
  });
  const PixelRect clip{rect.x, rect.y, rect.z, rect.w};
  for (const Item& item : items_) {
    const std::array<glm::vec3, 4> world4 = item.renderer->WorldCorners(item.frame);
    Quad2D q;
    glm::vec2 lo(1e30f), hi(-1e30f);
    for (size_t i = 0; i < 4; ++i) {
      glm::vec4 c = viewProj * glm::vec4(world4[i], 1.0f);
      glm::vec2 ndc = c.w != 0.0f ? glm::vec2(c) / c.w : glm::vec2(c);
      // Maps -1..1 onto the camera's rectangle: 0 in a view 800 wide starting at x 100 lands at
      // 500.
      glm::vec2 px(rect.x + (ndc.x * 0.5f + 0.5f) * rect.z, rect.y + (ndc.y * 0.5f + 0.5f) * rect.w);
      q.corners[i].position = px;
      q.corners[i].color = item.renderer->color;
      lo = glm::min(lo, px);
      hi = glm::max(hi, px);
    }
    // Tested on the corners' box before textureOf is called, so a sprite off the view asks for no
    // upload.
    if (hi.x < rect.x || hi.y < rect.y || lo.x > rect.x + rect.z || lo.y > rect.y + rect.w) continue;
    const Texture2D& t = *item.frame.texture;
    const glm::vec4 r = item.frame.rect;
    const float tw = float(std::max(t.width(), 1)), th = float(std::max(t.height(), 1));
    glm::vec2 uvMin(r.x / tw, r.y / th), uvMax((r.x + r.z) / tw, (r.y + r.w) / th);
    // Swapping texture coordinates mirrors the picture inside an unmoved quad, so an off-centre
    // pivot does not shift the sprite when it flips.
    if (item.renderer->flipX) std::swap(uvMin.x, uvMax.x);
    if (item.renderer->flipY) std::swap(uvMin.y, uvMax.y);
    // Same corner order as WorldCorners: bottom-left, bottom-right, top-right, top-left.
    q.corners[0].uv = {uvMin.x, uvMin.y};
    q.corners[1].uv = {uvMax.x, uvMin.y};
    q.corners[2].uv = {uvMax.x, uvMax.y};
    q.corners[3].uv = {uvMin.x, uvMax.y};
    q.texture = textureOf(*item.frame.texture);
    q.clip = clip;
    renderer.DrawSprite(q, item.renderer->sortingOrder);
  }
}

void RegisterSpriteTypes() {
  Types::Register<SpriteSheet>();
  Types::Register<SpriteRenderer>();
}

}  // namespace engine
