// What an interface object shows: coloured and textured rectangles, pictures and text labels.
#pragma once

#include <glm/glm.hpp>
#include <memory>
#include <string>

#include "engine/core/enum_values.h"
#include "engine/render/ui_material.h"
#include "engine/scene/object.h"
#include "engine/text/label.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/sprite.h"

namespace engine {

struct UiQuadSink;
class Canvas;

// The base of everything drawn on a canvas. A raycast target catches pointers over its rectangle.
class Graphic : public Behaviour {
  ENGINE_TYPE(Graphic, Behaviour)
 public:
  glm::vec4 color{1.0f};
  bool raycastTarget = true;

  RectTransform* rectTransform() const { return GetComponent<RectTransform>(); }
  Canvas* canvas() const;
  void SetColor(glm::vec4 c) { color = c; }
  // For designer-bound fades: the colour's alpha alone.
  void SetColorAlpha(float a) { color.a = a; }
  // A multiplier the owning control applies for its state (pressed, disabled...).
  glm::vec4 tint{1.0f};
  // Drawn through this material's shader instead of the plain one; made at run time, not read from content.
  std::shared_ptr<UiMaterial> material;
  void SetMaterial(std::shared_ptr<UiMaterial> m) { material = std::move(m); }

  // Whether a pointer at `screen` counts as over this graphic (inside its rectangle).
  virtual bool Raycast(glm::vec2 screen) const;
  // Adds this graphic's quads; `alpha` is the opacity of its groups.
  virtual void Populate(UiQuadSink& sink, float alpha) = 0;

  void Reflect(Archive& a) override;

 protected:
  glm::vec4 DrawColor(float alpha) const { return color * tint * glm::vec4(1, 1, 1, alpha); }
};

// A sprite (or a plain colour) stretched, nine-sliced or partly filled over the rectangle.
class UiImage : public Graphic {
  ENGINE_TYPE(UiImage, Graphic)
 public:
  enum class ImageType { Simple = 0, Sliced = 1, Filled = 3 };
  enum class FillMethod { Horizontal = 0, Vertical = 1 };

  // A simple image measures its sprite for layout: change both through the setters, which lay the canvas
  // out again.
  Ref<Sprite> sprite;
  ImageType imageType = ImageType::Simple;
  FillMethod fillMethod = FillMethod::Horizontal;
  int fillOrigin = 0;  // 0 fills from the left (bottom), 1 from the right (top)
  float fillAmount = 1.0f;

  void SetSprite(Sprite* s);
  void SetImageType(ImageType type);
  void SetFillAmount(float amount);

  void Populate(UiQuadSink& sink, float alpha) override;
  void Reflect(Archive& a) override;
};
ENGINE_ENUM_VALUES(UiImage::FillMethod, Horizontal, Vertical)
ENGINE_ENUM_VALUES(UiImage::ImageType, Simple, Sliced, Filled)

// A texture shown as it is, through a rectangle of its coordinates (video, render targets).
class RawImage : public Graphic {
  ENGINE_TYPE(RawImage, Graphic)
 public:
  Ref<Texture2D> texture;
  glm::vec4 uvRect{0.0f, 0.0f, 1.0f, 1.0f};  // x, y, width, height in texture coordinates

  void SetTexture(Texture2D* t) { texture = Ref<Texture2D>(t); }

  void Populate(UiQuadSink& sink, float alpha) override;
  void Reflect(Archive& a) override;
};

// A rich-text label laid out in the rectangle, in the interface font.
class Text : public Graphic {
  ENGINE_TYPE(Text, Graphic)
 public:
  const std::string& text() const { return text_; }
  void SetText(std::string text);
  TextAnchor alignment = TextAnchor::UpperLeft;
  // What layout measures of the label; each setter lays the canvas out again when the value changes.
  float fontSize() const { return fontSize_; }
  void SetFontSize(float size);
  bool richText() const { return richText_; }
  void SetRichText(bool value);
  bool wordWrap() const { return wordWrap_; }
  void SetWordWrap(bool value);
  float lineSpacing() const { return lineSpacing_; }
  void SetLineSpacing(float spacing);

  // The label, brought in line with the fields and the rectangle. Text effects edit its meshes.
  TextLabel& label();
  // Width of the widest line and height of the wrapped text.
  glm::vec2 PreferredSize();

  void Populate(UiQuadSink& sink, float alpha) override;
  void Reflect(Archive& a) override;

 private:
  template <class T>
  void SetMeasured(T& field, T value);

  std::string text_;
  float fontSize_ = 36.0f;
  bool richText_ = true;
  bool wordWrap_ = true;
  float lineSpacing_ = 0.0f;
  TextLabel label_;
};

// The interface font of the current world: loaded once; nothing (logged once) when it is missing.
std::shared_ptr<Font> UiFont();
// Tells fonts apart for renderers that keep their atlas pages (0 for nothing).
uint64_t UiFontSerial(const Font* font);
// Where the interface font comes from.
inline constexpr const char* kUiFontPath = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";

}  // namespace engine
