/*
 * Opens a font face through FreeType and turns code points into metrics plus coverage pixels in
 * square atlas pages. Load checks the file and clamps the options before the constructor derives
 * the vertical metrics and adds the first page. GetGlyph answers from a cache; on a miss Rasterise
 * renders the outline, asks Place for a spot and copies the bitmap there. Place moves only forward
 * through shelves and pages, so space once handed out is not reused.
 */
#include "engine/text/font.h"

#include <ft2build.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include "engine/core/log.h"

namespace engine {

struct Font::Face {
  FT_Library library = nullptr;
  FT_Face face = nullptr;
  // The face belongs to the library and goes first; either may be null when Load gives up halfway.
  ~Face() {
    if (face) FT_Done_Face(face);
    if (library) FT_Done_FreeType(library);
  }
};

namespace {
// The low bit is the bold flag: U+0041 gives 0x82 regular and 0x83 bold, so the two styles are
// cached apart.
uint64_t GlyphKey(char32_t cp, bool bold) { return (uint64_t(cp) << 1) | (bold ? 1u : 0u); }
}  // namespace

std::shared_ptr<Font> Font::Load(const std::string& path, FontOptions options) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) {
    LogError("Font file not found: " + path);
    return nullptr;
  }
  auto face = std::make_unique<Face>();
  if (FT_Init_FreeType(&face->library) != 0) {
    LogError("FreeType could not start for font: " + path);
    return nullptr;
  }
  if (FT_New_Face(face->library, path.c_str(), options.faceIndex, &face->face) != 0) {
    LogError("Not a readable font (face " + std::to_string(options.faceIndex) + "): " + path);
    return nullptr;
  }
  // Size and padding are clamped first because the page's lower bound uses them: size 48 with
  // padding 2 needs 4 * 52 = 208 pixels.
  options.samplingSize = std::clamp(options.samplingSize, 4, 512);
  options.padding = std::clamp(options.padding, 0, 16);
  // Room for at least a few glyphs of any shape a font may draw at this size.
  options.pageSize = std::clamp(options.pageSize, 4 * (options.samplingSize + 2 * options.padding), 8192);
  if (FT_Set_Pixel_Sizes(face->face, 0, FT_UInt(options.samplingSize)) != 0) {
    LogError("Font has no usable size " + std::to_string(options.samplingSize) + ": " + path);
    return nullptr;
  }
  return std::make_shared<Font>(Key{}, path, options, std::move(face));
}

Font::Font(Key, std::string path, FontOptions options, std::unique_ptr<Face> face)
    : path_(std::move(path)), options_(options), face_(std::move(face)) {
  FT_Face f = face_->face;
  const float px = float(options_.samplingSize);
  if (FT_IS_SCALABLE(f) && f->units_per_EM > 0) {
    // Unrounded design metrics, since labels scale these to any size.
    const float perUnit = px / float(f->units_per_EM);
    ascender_ = float(f->ascender) * perUnit;
    descender_ = float(f->descender) * perUnit;
    lineHeight_ = float(f->height) * perUnit;
  } else {
    // FreeType gives these in 64ths of a pixel.
    ascender_ = float(f->size->metrics.ascender) / 64.0f;
    descender_ = float(f->size->metrics.descender) / 64.0f;
    lineHeight_ = float(f->size->metrics.height) / 64.0f;
  }
  // The descender is negative, so this is the full extent from top to bottom.
  if (lineHeight_ <= 0.0f) lineHeight_ = ascender_ - descender_;
  // Two pixels at a sampling size of 48.
  boldStrength_ = px / 24.0f;
  AtlasPage first;
  first.width = first.height = options_.pageSize;
  first.pixels.assign(size_t(first.width) * size_t(first.height), 0);
  pages_.push_back(std::move(first));
}

Font::~Font() = default;

bool Font::HasGlyph(char32_t codePoint) const {
  return FT_Get_Char_Index(face_->face, FT_ULong(codePoint)) != 0;
}

const Glyph& Font::GetGlyph(char32_t codePoint, bool bold) {
  const uint64_t key = GlyphKey(codePoint, bold);
  auto it = glyphs_.find(key);
  if (it != glyphs_.end()) return it->second;
  // References to unordered_map elements survive rehashing, which lets labels keep pointers to
  // glyphs while more are added.
  return glyphs_.emplace(key, Rasterise(codePoint, bold)).first->second;
}

Glyph Font::Rasterise(char32_t codePoint, bool bold) {
  Glyph g;
  g.codePoint = codePoint;
  g.bold = bold;
  // A glyph that ends up without a bitmap keeps this page and a zero size, so its page index is
  // still valid.
  g.page = int(pages_.size()) - 1;
  FT_Face f = face_->face;
  // Index 0 is the font's own missing-glyph shape.
  const FT_UInt index = FT_Get_Char_Index(f, FT_ULong(codePoint));
  // Unhinted, so the outline scales cleanly to every label size.
  if (FT_Load_Glyph(f, index, FT_LOAD_NO_HINTING | FT_LOAD_NO_BITMAP) != 0) {
    LogWarning("Font " + path_ + " could not load the glyph of U+" + std::to_string(uint32_t(codePoint)));
    g.advance = float(options_.samplingSize) * 0.5f;
    // This fallback is cached too, so a failing glyph is tried and logged once per style.
    return g;
  }
  FT_GlyphSlot slot = f->glyph;
  g.advance = float(slot->advance.x) / 64.0f;
  if (bold && slot->format == FT_GLYPH_FORMAT_OUTLINE) {
    const FT_Pos strength = FT_Pos(boldStrength_ * 64.0f);
    FT_Outline_Embolden(&slot->outline, strength);
    // Emboldening the outline leaves the advance read above unchanged, so it is widened here to
    // match.
    g.advance += boldStrength_;
  }
  if (FT_Render_Glyph(slot, FT_RENDER_MODE_NORMAL) != 0) return g;
  const FT_Bitmap& bm = slot->bitmap;
  const int w = int(bm.width);
  const int h = int(bm.rows);
  g.bearing = {float(slot->bitmap_left), float(slot->bitmap_top)};
  if (w <= 0 || h <= 0 || bm.pixel_mode != FT_PIXEL_MODE_GRAY) return g;

  int x = 0, y = 0;
  g.page = Place(w, h, x, y);
  // Taken only after Place, which may add a page and move the whole vector.
  AtlasPage& page = pages_[size_t(g.page)];
  // A glyph wider than a page is cut rather than written past it.
  const int cw = std::min(w, page.width - x);
  const int ch = std::min(h, page.height - y);
  for (int row = 0; row < ch; ++row) {
    const uint8_t* src = bm.buffer + ptrdiff_t(row) * bm.pitch;
    if (bm.pitch < 0) src = bm.buffer + ptrdiff_t(h - 1 - row) * (-bm.pitch);
    std::memcpy(&page.pixels[size_t(y + row) * size_t(page.width) + size_t(x)], src, size_t(cw));
  }
  page.dirty = true;
  g.size = {float(cw), float(ch)};
  g.uv = {float(x) / float(page.width), float(y) / float(page.height), float(x + cw) / float(page.width),
          float(y + ch) / float(page.height)};
  return g;
}

int Font::Place(int w, int h, int& x, int& y) {
  const int pad = options_.padding;
  const int size = options_.pageSize;
  const int pw = std::min(w + 2 * pad, size);
  const int ph = std::min(h + 2 * pad, size);
  // With 2048-pixel pages and padded glyphs 52 wide, 39 fill a shelf up to 2028; the 40th would
  // reach 2080 and starts a new one.
  if (shelfX_ + pw > size) {  // next shelf
    shelfY_ += shelfHeight_;
    shelfX_ = 0;
    shelfHeight_ = 0;
  }
  if (shelfY_ + ph > size) {  // next page
    AtlasPage next;
    next.width = next.height = size;
    next.pixels.assign(size_t(size) * size_t(size), 0);
    pages_.push_back(std::move(next));
    shelfX_ = shelfY_ = shelfHeight_ = 0;
  }
  // The spot handed back lies inside the padding, whose pixels stay zero.
  x = shelfX_ + pad;
  y = shelfY_ + pad;
  shelfX_ += pw;
  // The open shelf is the lowest on the page, so it can still grow to its tallest glyph without
  // touching others.
  shelfHeight_ = std::max(shelfHeight_, ph);
  return int(pages_.size()) - 1;
}

}  // namespace engine
