#include "engine/ui/draw_list.h"

#include <cmath>

#include "engine/ui/event_system.h"

namespace engine {

size_t UiDrawList::quadCount() const {
  size_t n = 0;
  for (auto& c : canvases) n += c.quads.size();
  return n;
}

void UiQuadSink::Add(const std::array<glm::vec3, 4>& corners, const std::array<glm::vec2, 4>& uvs,
                     glm::vec4 color, const UiTexture& texture) {
  if (!quads) return;
  UiQuad q;
  for (size_t i = 0; i < 4; ++i) q.corners[i] = Vertex2D{glm::vec2(corners[i]), uvs[i], color};
  q.texture = texture;
  q.clip = clip;
  q.material = material;
  quads->push_back(q);
}

namespace {

// Whole pixels covering the clip rectangle.
PixelRect ToPixels(const UiRect& r) {
  // Each edge is rounded outward by itself: x 10.4 with width 5.2 ends at 15.6, so it covers
  // pixels 10 to 16, width 6.
  int x0 = int(std::floor(r.x)), y0 = int(std::floor(r.y));
  int x1 = int(std::ceil(r.x + r.width)), y1 = int(std::ceil(r.y + r.height));
  return {x0, y0, std::max(0, x1 - x0), std::max(0, y1 - y0)};
}

}  // namespace

void BuildDrawList(World& world, UiDrawList& out) {
  out.Clear();
  EventSystem& es = EventSystem::For(world);
  es.UpdateLayout();
  for (UiCanvasItems& ci : es.CollectCanvases()) {
    UiCanvasDraw draw;
    draw.canvas = ci.canvas;
    draw.sortingOrder = ci.sortingOrder;
    UiQuadSink sink;
    sink.quads = &draw.quads;
    for (const UiItem& item : ci.items) {
      if (item.alpha <= 0.0f) continue;
      sink.clip.reset();
      sink.material = item.graphic->material.get();
      if (item.clip) {
        PixelRect px = ToPixels(*item.clip);
        if (px.empty()) continue;  // masked away entirely
        sink.clip = px;
      }
      world.Guard("drawing", item.graphic, [&] { item.graphic->Populate(sink, item.alpha); });
    }
    out.canvases.push_back(std::move(draw));
  }
}

}  // namespace engine
