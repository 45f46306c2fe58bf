// A TrueType/OpenType font read with FreeType: glyphs rasterised on demand into single-channel atlas pages.
#pragma once

#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

// Metrics of one rasterised glyph, in pixels at the font's sampling size; y grows upwards.
struct Glyph {
  char32_t codePoint = 0;
  bool bold = false;
  glm::vec2 size{0.0f};     // bitmap width and height
  glm::vec2 bearing{0.0f};  // from the pen on the baseline to the bitmap's top-left corner
  float advance = 0.0f;     // pen movement to the next glyph
  glm::vec4 uv{0.0f};       // u0, v0 (top-left), u1, v1 (bottom-right); v = 0 is the page's first row
  int page = 0;             // atlas page, which is also the material index of labels drawing it
};

// One square page of the atlas: 8-bit coverage, row 0 first.
struct AtlasPage {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;
  bool dirty = false;  // set when glyphs were added since the renderer last took the page
};

struct FontOptions {
  int faceIndex = 0;      // face within a collection (.ttc)
  int samplingSize = 48;  // pixel size glyphs are rasterised at; labels scale from it
  int pageSize = 2048;    // atlas page width and height (raised to fit at least a few glyphs)
  int padding = 2;        // empty pixels around every glyph, so filtering does not bleed
};

class Font {
 public:
  // Nothing, and an error line naming the file, when the file is missing or not a font.
  static std::shared_ptr<Font> Load(const std::string& path, FontOptions options = {});

  struct Face;
  // Only Load makes fonts.
  class Key {
    Key() = default;
    friend class Font;
  };
  Font(Key, std::string path, FontOptions options, std::unique_ptr<Face> face);
  ~Font();
  Font(const Font&) = delete;
  Font& operator=(const Font&) = delete;

  const std::string& path() const { return path_; }
  int samplingSize() const { return options_.samplingSize; }
  // Vertical metrics in pixels at the sampling size; descender is negative.
  float ascender() const { return ascender_; }
  float descender() const { return descender_; }
  float lineHeight() const { return lineHeight_; }

  bool HasGlyph(char32_t codePoint) const;
  // Rasterises on first use; a code point the font lacks gets the font's missing-glyph shape.
  // The reference stays valid for the font's lifetime.
  const Glyph& GetGlyph(char32_t codePoint, bool bold = false);
  // Extra pen advance of emboldened glyphs, in pixels at the sampling size.
  float boldStrength() const { return boldStrength_; }

  int pageCount() const { return int(pages_.size()); }
  const AtlasPage& page(int index) const { return pages_[size_t(index)]; }
  // The renderer calls this after uploading a page.
  void ClearDirty(int index) { pages_[size_t(index)].dirty = false; }

 private:
  Glyph Rasterise(char32_t codePoint, bool bold);
  // Finds room for a w x h bitmap (padding included); returns the page and the top-left pixel.
  int Place(int w, int h, int& x, int& y);

  std::string path_;
  FontOptions options_;
  std::unique_ptr<Face> face_;
  float ascender_ = 0.0f;
  float descender_ = 0.0f;
  float lineHeight_ = 0.0f;
  float boldStrength_ = 0.0f;
  std::unordered_map<uint64_t, Glyph> glyphs_;
  std::vector<AtlasPage> pages_;
  // Shelf packing cursor on the last page.
  int shelfX_ = 0;
  int shelfY_ = 0;
  int shelfHeight_ = 0;
};

}  // namespace engine
