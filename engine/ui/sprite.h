// Pictures for the interface: textures (pixels on the CPU, or a renderer's texture) and sprites cut from
// them.
#pragma once

#include <glm/glm.hpp>
#include <memory>
#include <string>

#include "engine/core/enum_values.h"
#include "engine/data/asset.h"
#include "engine/render/handles.h"
#include "engine/render/image.h"

namespace engine {

class Sprite;

// A picture. Loaded from "<path>.png" (see AddUiLoaders), made from pixels at run time, or standing
// for a texture that lives on the renderer (a render target's colour buffer).
class Texture2D final : public Asset {
  ENGINE_TYPE(Texture2D, Asset)
 public:
  enum class FilterMode { Point = 0, Bilinear = 1 };

  Texture2D();
  ~Texture2D() override;

  int width() const { return width_; }
  int height() const { return height_; }
  FilterMode filterMode = FilterMode::Bilinear;

  // RGBA pixels, rows from the top. Each change raises version() so a renderer uploads again.
  const Image& image() const { return image_; }
  void SetImage(Image image);
  uint64_t version() const { return version_; }
  // The renderer's texture that holds the pixels instead (render targets, video frames).
  Texture rendererTexture() const { return rendererTexture_; }
  void SetRendererTexture(Texture texture, int width, int height);

  // Unique for the life of the process; renderers key their uploads by it.
  uint64_t id() const { return id_; }

  // The whole picture as a sprite (pivot in the middle, no border).
  Sprite* wholeSprite();

  // Owned by the current world; lives as long as it does.
  static Texture2D* Create(Image image, std::string name = "");

  void Reflect(Archive& a) override;

 private:
  Image image_;
  int width_ = 0;
  int height_ = 0;
  uint64_t version_ = 0;
  Texture rendererTexture_;
  uint64_t id_;
  std::unique_ptr<Sprite> whole_;
};
ENGINE_ENUM_VALUES(Texture2D::FilterMode, Point, Bilinear)

// A part of a texture with a pivot and a nine-slice border, as images show it.
class Sprite final : public Asset {
  ENGINE_TYPE(Sprite, Asset)
 public:
  Ref<Texture2D> texture;
  // Pixels from the texture's bottom-left; an empty rectangle means the whole texture.
  glm::vec4 rect{0.0f};    // x, y, width, height
  glm::vec2 pivot{0.5f};   // within the rectangle, 0..1
  glm::vec4 border{0.0f};  // left, bottom, right, top, in pixels
  float pixelsPerUnit = 100.0f;

  // The rectangle in pixels, the whole texture when `rect` is empty.
  glm::vec4 pixelRect() const;
  glm::vec2 size() const { return {pixelRect().z, pixelRect().w}; }

  // A sprite made at run time; owned by the current world, it lives as long as the world does.
  static Sprite* Create(Texture2D* texture, glm::vec4 rect, glm::vec2 pivot, float pixelsPerUnit = 100.0f);

  // The texture this sprite shows whole, when it is that texture's own whole-picture sprite.
  Texture2D* wholeOf() const { return wholeOf_; }

  void Reflect(Archive& a) override;

 private:
  friend class Texture2D;
  Texture2D* wholeOf_ = nullptr;  // set for a texture's whole-picture sprite
};

// Loads "<path>.png" files as Texture2D for this world's assets.
void AddUiLoaders(Assets& assets);

namespace detail {
Entity* FindRuntimeAsset(uint64_t key);
uint64_t RuntimeAssetKey(const Entity* e);
}  // namespace detail

// A sprite field names a sprite asset, or a picture (its whole-picture sprite). Sprites and textures
// made at run time are written by their run-time key, so copies of objects keep them.
template <>
struct Codec<Ref<Sprite>> {
  static void Read(Archive& a, const Json& j, Ref<Sprite>& v, std::string_view f);
  static Json Write(Archive& a, const Ref<Sprite>& v);
};
template <>
struct Codec<Ref<Texture2D>> {
  static void Read(Archive& a, const Json& j, Ref<Texture2D>& v, std::string_view f);
  static Json Write(Archive& a, const Ref<Texture2D>& v);
};

}  // namespace engine
