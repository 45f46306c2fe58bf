/*
 * Turns images, raw pictures and text into coloured, textured quads for the canvas's draw list,
 * and keeps the interface font of each world. Each Populate takes the object's rectangle, works
 * out texture coordinates and colour, and moves the corners to world space with the object's
 * matrix. Setters that can change a measured size mark the canvas for layout, but only on a real
 * change. Text copies its fields into a label first and then reads the label's meshes, one for
 * each glyph page.
 */
#include "engine/ui/graphic.h"

#include <algorithm>
#include <atomic>

#include "engine/core/log.h"
#include "engine/scene/world.h"
#include "engine/ui/canvas.h"
#include "engine/ui/draw_list.h"

namespace engine {

namespace {

// One per world. `tried` records the attempt and not the outcome, so a font that fails to load is
// neither retried nor logged again for every label.
struct UiFontSlot {
  std::shared_ptr<Font> font;
  bool tried = false;
  uint64_t serial = 0;
};

// Counted across all worlds, so fonts loaded by two worlds get different glyph keys. Counting
// starts at 1, which leaves 0 to mean no interface font.
std::atomic<uint64_t> g_fontSerial{0};

// Glyph pages are keyed apart from pictures, whose ids count up from 1.
constexpr uint64_t kGlyphKeyBit = uint64_t(1) << 63;

// An upright rectangle of the object's plane as a quad.
void AddRect(UiQuadSink& sink, const glm::mat4& m, glm::vec2 lo, glm::vec2 hi, glm::vec2 uvLo, glm::vec2 uvHi,
             glm::vec4 color, const UiTexture& texture) {
  // Empty rectangles add nothing; slices with a zero border and a middle squeezed to nothing end
  // here.
  if (hi.x <= lo.x || hi.y <= lo.y) return;
  auto at = [&](float x, float y) { return glm::vec3(m * glm::vec4(x, y, 0.0f, 1.0f)); };
  // Corners go bottom-left, top-left, top-right, bottom-right; the texture coordinates below have
  // to keep the same order.
  std::array<glm::vec3, 4> c = {at(lo.x, lo.y), at(lo.x, hi.y), at(hi.x, hi.y), at(hi.x, lo.y)};
  std::array<glm::vec2, 4> uv = {glm::vec2(uvLo.x, uvLo.y), glm::vec2(uvLo.x, uvHi.y),
                                 glm::vec2(uvHi.x, uvHi.y), glm::vec2(uvHi.x, uvLo.y)};
  sink.Add(c, uv, color, texture);
}

// A texture that is null, or has neither a renderer texture nor a valid image, leaves the result
// at its defaults, and the quad is still added.
UiTexture PictureOf(Texture2D* t) {
  UiTexture tex;
  if (t && (t->rendererTexture() || t->image().valid())) {
    tex.kind = UiTexture::Kind::Picture;
    tex.key = t->id();
    tex.texture = t;
  }
  return tex;
}

}  // namespace

std::shared_ptr<Font> UiFont() {
  auto& slot = World::current().Static<UiFontSlot>();
  if (!slot.tried) {
    slot.tried = true;
    slot.font = Font::Load(kUiFontPath);
    if (slot.font)
      slot.serial = ++g_fontSerial;
    else
      LogError(std::string("ui: the interface font ") + kUiFontPath +
               " could not be loaded; labels show no text");
  }
  return slot.font;
}

// Any font other than the current world's interface font gives 0.
uint64_t UiFontSerial(const Font* font) {
  if (!font) return 0;
  auto& slot = World::current().Static<UiFontSlot>();
  return slot.font.get() == font ? slot.serial : 0;
}

// Graphic.

Canvas* Graphic::canvas() const { return object().GetComponentInParent<Canvas>(); }

// The screen point is used directly as a world point, so canvas world units have to be screen
// pixels.
bool Graphic::Raycast(glm::vec2 screen) const {
  RectTransform* rt = rectTransform();
  return rt && rt->ContainsWorldPoint(screen);
}

void Graphic::Reflect(Archive& a) {
  Behaviour::Reflect(a);
  a("color", color);
  a("raycastTarget", raycastTarget);
}

// UiImage.

void UiImage::SetFillAmount(float amount) { fillAmount = std::clamp(amount, 0.0f, 1.0f); }

// The same sprite again returns before marking, so setting it every frame costs no layout pass.
void UiImage::SetSprite(Sprite* s) {
  if (sprite.get() == s) return;
  sprite = Ref<Sprite>(s);
  if (attached()) Canvas::MarkLayoutDirty(object());
}

void UiImage::SetImageType(ImageType type) {
  if (imageType == type) return;
  imageType = type;
  if (attached()) Canvas::MarkLayoutDirty(object());
}

void UiImage::Populate(UiQuadSink& sink, float alpha) {
  RectTransform* rt = rectTransform();
  if (!rt) return;
  UiRect r = rt->rect();
  glm::vec4 c = DrawColor(alpha);
  if (r.width <= 0.0f || r.height <= 0.0f || c.a <= 0.0f) return;
  const glm::mat4 m = transform().localToWorld();

  Sprite* s = sprite.get();
  Texture2D* t = s ? s->texture.get() : nullptr;
  UiTexture tex = PictureOf(t);
  glm::vec2 uvLo(0.0f), uvHi(1.0f);
  // Stays zero without a usable picture, which later rules out slicing and the divisions by it.
  glm::vec2 texSize(0.0f);
  if (tex.kind != UiTexture::Kind::None && t->width() > 0 && t->height() > 0) {
    texSize = glm::vec2(float(t->width()), float(t->height()));
    // Holds x, y, width and height in pixels. On a texture 256 wide, x 64 and width 128 give u
    // from 0.25 to 0.75.
    glm::vec4 pr = s->pixelRect();
    uvLo = glm::vec2(pr.x, pr.y) / texSize;
    uvHi = glm::vec2(pr.x + pr.z, pr.y + pr.w) / texSize;
  }
  glm::vec2 lo = r.min(), hi = r.max();

  if (imageType == ImageType::Filled) {
    // Clamped again because Reflect writes the field without going through SetFillAmount.
    float amount = std::clamp(fillAmount, 0.0f, 1.0f);
    if (amount <= 0.0f) return;
    int axis = fillMethod == FillMethod::Horizontal ? 0 : 1;
    float size = hi[axis] - lo[axis], uvSize = uvHi[axis] - uvLo[axis];
    // Position and texture are cut by the same share, so the picture is cropped and not squeezed.
    // A width of 200 from 0 at amount 0.25 keeps 0 to 50 for origin 0, and 150 to 200 for any
    // other.
    if (fillOrigin == 0) {
      hi[axis] = lo[axis] + size * amount;
      uvHi[axis] = uvLo[axis] + uvSize * amount;
    } else {
      lo[axis] = hi[axis] - size * amount;
      uvLo[axis] = uvHi[axis] - uvSize * amount;
    }
    AddRect(sink, m, lo, hi, uvLo, uvHi, c, tex);
    return;
  }

  glm::vec4 border = s ? s->border : glm::vec4(0.0f);
  // A border that is not zero can only come from a sprite, so `s` is not null past this test.
  if (imageType != ImageType::Sliced || texSize.x <= 0.0f || border == glm::vec4(0.0f)) {
    AddRect(sink, m, lo, hi, uvLo, uvHi, c, tex);
    return;
  }
  // Nine slices: corners keep their size, edges stretch one way, the middle both; borders wider
  // than the rectangle shrink together.
  float unitsPerPixel = 100.0f / std::max(s->pixelsPerUnit, 1e-4f);
  // A border of 20 pixels is 20 units at 100 pixels per unit and 10 units at 200.
  glm::vec4 b = border * unitsPerPixel;  // left, bottom, right, top
  // Borders of 20 and 20 in a width of 30 give 30 / 40 = 0.75, so each becomes 15 and the middle
  // column vanishes.
  float sx = b.x + b.z > r.width ? r.width / (b.x + b.z) : 1.0f;
  float sy = b.y + b.w > r.height ? r.height / (b.y + b.w) : 1.0f;
  b.x *= sx;
  b.z *= sx;
  b.y *= sy;
  b.w *= sy;
  const float xs[4] = {lo.x, lo.x + b.x, hi.x - b.z, hi.x};
  const float ys[4] = {lo.y, lo.y + b.y, hi.y - b.w, hi.y};
  // Uses the border in pixels before scaling or shrinking, so a shrunken corner still shows its
  // whole piece of the picture.
  const float us[4] = {uvLo.x, uvLo.x + border.x / texSize.x, uvHi.x - border.z / texSize.x, uvHi.x};
  const float vs[4] = {uvLo.y, uvLo.y + border.y / texSize.y, uvHi.y - border.w / texSize.y, uvHi.y};
  for (int row = 0; row < 3; ++row)
    for (int col = 0; col < 3; ++col)
      AddRect(sink, m, {xs[col], ys[row]}, {xs[col + 1], ys[row + 1]}, {us[col], vs[row]},
              {us[col + 1], vs[row + 1]}, c, tex);
}

void UiImage::Reflect(Archive& a) {
  Graphic::Reflect(a);
  a("sprite", sprite);
  a("imageType", imageType);
  a("fillMethod", fillMethod);
  a("fillOrigin", fillOrigin);
  a("fillAmount", fillAmount);
}

// RawImage.

void RawImage::Populate(UiQuadSink& sink, float alpha) {
  RectTransform* rt = rectTransform();
  if (!rt) return;
  UiRect r = rt->rect();
  glm::vec4 c = DrawColor(alpha);
  if (c.a <= 0.0f) return;
  // uvRect holds a corner and a size. AddRect tests only positions for emptiness, so a negative
  // size is allowed and mirrors the picture.
  glm::vec2 uvLo(uvRect.x, uvRect.y), uvHi(uvRect.x + uvRect.z, uvRect.y + uvRect.w);
  AddRect(sink, transform().localToWorld(), r.min(), r.max(), uvLo, uvHi, c, PictureOf(texture.get()));
}

void RawImage::Reflect(Archive& a) {
  Graphic::Reflect(a);
  a("texture", texture);
  a("uvRect", uvRect);
}

// Text.

template <class T>
void Text::SetMeasured(T& field, T value) {
  // Equal values return early; otherwise code that sets the same text each frame would cause a
  // layout each frame.
  if (field == value) return;
  field = std::move(value);
  if (attached()) Canvas::MarkLayoutDirty(object());
}

void Text::SetText(std::string text) { SetMeasured(text_, std::move(text)); }
void Text::SetFontSize(float size) { SetMeasured(fontSize_, size); }
void Text::SetRichText(bool value) { SetMeasured(richText_, value); }
void Text::SetWordWrap(bool value) { SetMeasured(wordWrap_, value); }
void Text::SetLineSpacing(float spacing) { SetMeasured(lineSpacing_, spacing); }

// Copies every field into the label on each call, so values written directly by Reflect also take
// effect. Measuring and drawing both go through here and so agree.
TextLabel& Text::label() {
  label_.SetFont(UiFont());
  label_.SetText(text_);
  label_.SetFontSize(fontSize_);
  // Clamping first keeps the byte casts in range, and adding 0.5 rounds: 0.5 becomes 128 and 1.0
  // becomes 255.
  glm::vec4 c = glm::clamp(color, glm::vec4(0.0f), glm::vec4(1.0f)) * 255.0f + 0.5f;
  label_.SetColor(Color32(uint8_t(c.r), uint8_t(c.g), uint8_t(c.b), uint8_t(c.a)));
  static constexpr HAlign kH[3] = {HAlign::Left, HAlign::Center, HAlign::Right};
  static constexpr VAlign kV[3] = {VAlign::Top, VAlign::Middle, VAlign::Bottom};
  // Alignments count in rows of three from the top left: value 5 gives 5 % 3 = 2, right, and 5 / 3
  // = 1, middle.
  label_.SetAlignment(kH[int(alignment) % 3], kV[int(alignment) / 3 % 3]);
  label_.SetRichText(richText_);
  label_.SetWordWrap(wordWrap_);
  label_.SetLineSpacing(lineSpacing_);
  if (RectTransform* rt = rectTransform()) {
    UiRect r = rt->rect();
    label_.SetSize(r.width, r.height);
    label_.SetPivot(rt->pivot());
  }
  return label_;
}

glm::vec2 Text::PreferredSize() { return label().PreferredSize(); }

void Text::Populate(UiQuadSink& sink, float alpha) {
  TextLabel& l = label();
  Font* font = l.font().get();
  if (!font) return;
  // The text colour is already in the label's vertex colours, so only the tint and the group
  // opacity are multiplied in here.
  glm::vec4 mul = tint * glm::vec4(1, 1, 1, alpha);
  if (mul.a <= 0.0f) return;
  const std::vector<MeshInfo>& meshes = l.drawMeshes();
  const glm::mat4 m = transform().localToWorld();
  uint64_t serial = UiFontSerial(font);
  for (size_t page = 0; page < meshes.size(); ++page) {
    const MeshInfo& mesh = meshes[page];
    UiTexture tex;
    tex.kind = UiTexture::Kind::GlyphPage;
    tex.font = font;
    tex.page = int(page);
    // The page takes the low 16 bits and the serial those above, so pages have to stay below
    // 65536. Serial 3, page 2 gives 196610 plus the top bit.
    tex.key = kGlyphKeyBit | (serial << 16) | uint64_t(page);
    size_t quads = mesh.vertices.size() / 4;
    for (size_t q = 0; q < quads; ++q) {
      UiQuad quad;
      for (size_t k = 0; k < 4; ++k) {
        size_t i = q * 4 + k;
        Vertex2D& v = quad.corners[k];
        v.position = glm::vec2(m * glm::vec4(mesh.vertices[i], 1.0f));
        // Atlas rows count from the top; drawing counts texture rows from the bottom.
        v.uv = i < mesh.uvs.size() ? glm::vec2(mesh.uvs[i].x, 1.0f - mesh.uvs[i].y) : glm::vec2(0.0f);
        // Per corner: text effects may colour the corners of a character apart.
        if (i < mesh.colors32.size()) {
          const Color32& cc = mesh.colors32[i];
          v.color = glm::vec4(cc.r, cc.g, cc.b, cc.a) / 255.0f * mul;
        } else {
          v.color = mul;
        }
      }
      quad.texture = tex;
      // These quads do not go through the sink's Add, so clip and material have to be copied by
      // hand.
      quad.clip = sink.clip;
      quad.material = sink.material;
      if (sink.quads) sink.quads->push_back(quad);
    }
  }
}

void Text::Reflect(Archive& a) {
  Graphic::Reflect(a);
  a("text", text_);
  a("fontSize", fontSize_);
  a("alignment", alignment);
  a("richText", richText_);
  a("wordWrap", wordWrap_);
  a("lineSpacing", lineSpacing_);
}

}  // namespace engine
