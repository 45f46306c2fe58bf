// World-space sprites: a picture, a sprite or one cell of a sprite sheet drawn as a quad at its
// object's transform, coloured, flipped and sorted, by every camera that sees its layer.
#pragma once

#include <array>
#include <functional>
#include <glm/glm.hpp>
#include <vector>

#include "engine/data/asset.h"
#include "engine/render/camera.h"
#include "engine/render/renderer.h"
#include "engine/scene/object.h"
#include "engine/ui/sprite.h"

namespace engine {

// A picture cut into a grid of equal cells, numbered from the top-left, row by row.
class SpriteSheet final : public Asset {
  ENGINE_TYPE(SpriteSheet, Asset)
 public:
  Ref<Texture2D> texture;
  glm::vec2 cellSize{32.0f, 32.0f};  // pixels (whole numbers)
  int count = 0;                     // cells in use; 0: every whole cell of the picture
  glm::vec2 pivot{0.5f};             // within a cell, 0..1
  float pixelsPerUnit = 100.0f;

  int columns() const;
  int rows() const;
  int cellCount() const;
  // Pixels of the cell from the picture's bottom-left (x, y, width, height); the index wraps round.
  glm::vec4 CellRect(int index) const;

  void Reflect(Archive& a) override;
};

// What a sprite renderer shows, resolved to a picture and a rectangle of it.
struct SpriteFrame {
  Texture2D* texture = nullptr;
  glm::vec4 rect{0.0f};  // pixels from the picture's bottom-left
  glm::vec2 pivot{0.5f};
  float pixelsPerUnit = 100.0f;
};

class SpriteRenderer final : public Component {
  ENGINE_TYPE(SpriteRenderer, Component)
 public:
  Ref<Sprite> sprite;      // a sprite asset or a picture
  Ref<SpriteSheet> sheet;  // when set, the cell `frame` of it instead
  int frame = 0;
  glm::vec4 color{1.0f};
  bool flipX = false;
  bool flipY = false;
  int sortingOrder = 0;  // higher draws over lower; equal ones back to front, then in scene order

  // Nothing to draw: no texture, or an empty rectangle.
  bool Resolve(SpriteFrame& out) const;
  // The quad's corners in world space: bottom-left, bottom-right, top-right, top-left.
  std::array<glm::vec3, 4> WorldCorners(const SpriteFrame& f) const;

  void Reflect(Archive& a) override;
};

// Draws the current world's sprites seen by one camera into the renderer's 2D batch, so neighbours
// that share a picture go in one draw. `textureOf` uploads a picture (the scene pass's cache).
// Sprites reach the screen only: a camera drawing into a target draws none.
class SpritePass {
 public:
  void Draw(Renderer& renderer, const CameraParams& camera, uint32_t cullingMask, glm::ivec2 targetSize,
            const std::function<Texture(Texture2D&)>& textureOf);

 private:
  struct Item {
    SpriteRenderer* renderer;
    SpriteFrame frame;
    float depth;
    int order;
  };
  std::vector<Item> items_;
};

void RegisterSpriteTypes();

}  // namespace engine
