// The 2D pass: textured, coloured quads in pixel coordinates, kept in submission order.
#pragma once

#include <array>
#include <cstdint>
#include <glm/glm.hpp>
#include <optional>
#include <vector>

#include "engine/render/handles.h"

namespace engine {
class UiMaterial;
}

namespace engine {

// Pixels from the bottom-left corner of the screen, y up.
struct PixelRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool empty() const { return width <= 0 || height <= 0; }
  friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

struct Vertex2D {
  glm::vec2 position{0.0f};  // screen pixels, from the bottom-left, y up
  glm::vec2 uv{0.0f};        // (0, 0) at the texture's bottom-left
  glm::vec4 color{1.0f};
};

// Corners go round the quad; they need not form a rectangle (text effects move them).
// With a single-channel texture (a glyph atlas) the texture gives coverage and the vertex
// colour the tint; with RGBA the two multiply; with no texture the colour is drawn plain.
struct Quad2D {
  std::array<Vertex2D, 4> corners;
  Texture texture;
  std::optional<PixelRect> clip;         // scissor; nothing outside it is drawn
  const UiMaterial* material = nullptr;  // nothing: the plain interface shader; lives through the frame

  // An upright rectangle from `min` (bottom-left) to `max`.
  static Quad2D Rect(glm::vec2 min, glm::vec2 max, glm::vec4 color, Texture texture = {},
                     glm::vec2 uvMin = glm::vec2(0.0f), glm::vec2 uvMax = glm::vec2(1.0f));
};

// Collects quads and groups neighbours that share a texture, clip and material into runs, one draw each.
class Batch2D {
 public:
  struct Run {
    Texture texture;
    std::optional<PixelRect> clip;
    const UiMaterial* material = nullptr;
    uint32_t firstQuad = 0;
    uint32_t quadCount = 0;
  };

  // A quad whose clip is empty can never show and is dropped.
  void Add(const Quad2D& quad);
  void Clear();

  const std::vector<Vertex2D>& vertices() const { return vertices_; }  // four per quad
  const std::vector<Run>& runs() const { return runs_; }
  size_t quadCount() const { return vertices_.size() / 4; }
  // Two triangles per quad, over `quadCount` quads: 0 1 2, 0 2 3 and so on.
  static std::vector<uint32_t> Indices(size_t quadCount);

 private:
  std::vector<Vertex2D> vertices_;
  std::vector<Run> runs_;
};

}  // namespace engine
