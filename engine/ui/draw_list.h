// What the interface draws in a frame: per canvas, back to front, textured coloured quads in screen pixels.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "engine/render/batch2d.h"
#include "engine/scene/world.h"

namespace engine {

class Canvas;
class Font;
class Texture2D;

// Where a quad's texels come from. Renderers key their uploads by `key`, unique for the process.
struct UiTexture {
  enum class Kind {
    None,     // plain colour
    Picture,  // a Texture2D: its RGBA pixels (upload again when its version changes) or its renderer texture
    GlyphPage,  // a page of a font's single-channel atlas (upload again while the page is marked dirty)
  };
  Kind kind = Kind::None;
  uint64_t key = 0;
  Texture2D* texture = nullptr;
  Font* font = nullptr;
  int page = 0;
  friend bool operator==(const UiTexture& a, const UiTexture& b) {
    return a.kind == b.kind && a.key == b.key;
  }
};

// Corners go round the quad (bottom-left, top-left, top-right, bottom-right for rectangles); uv (0, 0)
// is the texture's bottom-left; colours carry the groups' opacity. `clip` is in screen pixels.
struct UiQuad {
  std::array<Vertex2D, 4> corners;
  UiTexture texture;
  std::optional<PixelRect> clip;
  const UiMaterial* material = nullptr;  // the graphic's own material, if it has one
};

struct UiCanvasDraw {
  const Canvas* canvas = nullptr;
  int sortingOrder = 0;
  std::vector<UiQuad> quads;  // back to front
};

// Canvases in drawing order (lowest sorting order first).
struct UiDrawList {
  std::vector<UiCanvasDraw> canvases;
  size_t quadCount() const;
  void Clear() { canvases.clear(); }
};

// Where graphics put their quads while a list is built.
struct UiQuadSink {
  std::vector<UiQuad>* quads = nullptr;
  std::optional<PixelRect> clip;
  const UiMaterial* material = nullptr;  // of the graphic being listed
  // A quad from four world corners (which are screen pixels under an overlay canvas).
  void Add(const std::array<glm::vec3, 4>& corners, const std::array<glm::vec2, 4>& uvs, glm::vec4 color,
           const UiTexture& texture);
};

// Lays out the world's active canvases and lists what they show. The pointers in the list stay
// valid until the world changes (the next frame).
void BuildDrawList(World& world, UiDrawList& out);

}  // namespace engine
