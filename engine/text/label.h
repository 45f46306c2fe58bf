// The model of a rich-text label: layout into per-character quads, per-character info and writable meshes.
#pragma once

#include <climits>
#include <cstdint>
#include <glm/glm.hpp>
#include <memory>
#include <string>
#include <vector>

#include "engine/text/color32.h"
#include "engine/text/font.h"
#include "engine/text/rich_text.h"

namespace engine {

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };

struct CharInfo {
  char32_t character = 0;
  // False for white space, line breaks, control characters, characters at or beyond the
  // visible-character limit, and every character of a label without a font.
  bool isVisible = false;
  int vertexIndex =
      -1;  // first of the character's 4 vertices in meshInfo[materialIndex]; -1 when not visible
  int materialIndex = 0;  // the font atlas page its glyph is on
  int lineNumber = 0;
};

// One mesh per atlas page. Quads are 4 vertices: bottom-left, top-left, top-right, bottom-right;
// 6 indices (two triangles) each.
struct MeshInfo {
  std::vector<glm::vec3> vertices;
  std::vector<Color32> colors32;
  std::vector<glm::vec2> uvs;
  std::vector<uint32_t> indices;
};

struct TextInfo {
  int characterCount = 0;  // code points of the text without tags, spaces and line breaks included
  int lineCount = 0;
  std::vector<CharInfo> characterInfo;
  std::vector<MeshInfo> meshInfo;  // indexed by material index
};

// Which parts of the edited meshes UpdateVertexData hands to drawing.
enum VertexParts : unsigned { kVertexPositions = 1, kVertexColors = 2, kVertexAll = 3 };

// Positions are in label units, y up, relative to the pivot of a width x height rectangle.
// Characters beyond the visible-character limit keep their place in the layout (so a reveal never
// reflows) but get no quad: meshes hold 4 vertices per visible character, in character order.
class TextLabel {
 public:
  TextLabel() = default;

  const std::string& text() const { return text_; }
  void SetText(std::string text);
  const std::shared_ptr<Font>& font() const { return font_; }
  void SetFont(std::shared_ptr<Font> font);
  float fontSize() const { return fontSize_; }
  void SetFontSize(float size);
  Color32 color() const { return color_; }
  void SetColor(Color32 color);
  HAlign horizontalAlignment() const { return hAlign_; }
  VAlign verticalAlignment() const { return vAlign_; }
  void SetAlignment(HAlign h, VAlign v);
  float width() const { return width_; }
  float height() const { return height_; }
  // Wrapping follows the width; a width of 0 or less never wraps.
  void SetSize(float width, float height);
  glm::vec2 pivot() const { return pivot_; }
  void SetPivot(glm::vec2 pivot);  // (0, 0) bottom-left ... (1, 1) top-right
  bool wordWrap() const { return wordWrap_; }
  void SetWordWrap(bool on);
  // Extra distance between consecutive baselines, in label units.
  float lineSpacing() const { return lineSpacing_; }
  void SetLineSpacing(float spacing);
  bool richText() const { return richText_; }
  void SetRichText(bool on);
  int maxVisibleCharacters() const { return maxVisible_; }
  // INT_MAX (the default) is no limit; below 0 counts as 0.
  void SetMaxVisibleCharacters(int count);

  // The text without tags, UTF-8.
  const std::string& parsedText();

  // Layout and meshes; laid out again first when a setting changed since the last layout. Edits to the
  // meshes stay until the next layout.
  TextInfo& textInfo();
  // Lays out again from the settings now, dropping every edit of vertices and colours.
  void ForceMeshUpdate();
  // Takes the edited vertex positions and/or colours as the ones to draw, without laying out again.
  void UpdateVertexData(unsigned parts = kVertexAll);

  // What a renderer draws, laid out first when needed; drawVersion() changes whenever it does.
  const std::vector<MeshInfo>& drawMeshes();
  uint64_t drawVersion() const { return drawVersion_; }

  // Width of the widest line without wrapping, and height of the text wrapped at the current width.
  glm::vec2 PreferredSize();

 private:
  // Per character, from the parse and the font; independent of the rectangle.
  struct Metric {
    const Glyph* glyph = nullptr;  // null for characters without a quad
    float scale = 0.0f;            // label units per font pixel
    float advance = 0.0f;
    float ascent = 0.0f;
    float descent = 0.0f;  // positive, below the baseline
    float lineHeight = 0.0f;
    bool italic = false;
    Color32 color;
  };
  struct Line {
    int start = 0;
    int end = 0;         // one past the last character
    float width = 0.0f;  // up to the last character that is not white space
    float ascent = 0.0f;
    float descent = 0.0f;
    float height = 0.0f;
  };

  void MarkDirty() { dirty_ = true; }
  void EnsureParsed();
  void EnsureMetrics();
  void Layout();
  // Breaks the characters into lines within `maxWidth` (no limit when <= 0); pen x per character.
  void BreakLines(float maxWidth, std::vector<Line>& lines, std::vector<float>& penX) const;
  float BlockHeight(const std::vector<Line>& lines) const;
  void Commit(unsigned parts);

  std::string text_;
  std::shared_ptr<Font> font_;
  float fontSize_ = 36.0f;
  Color32 color_;
  HAlign hAlign_ = HAlign::Left;
  VAlign vAlign_ = VAlign::Top;
  float width_ = 0.0f;
  float height_ = 0.0f;
  glm::vec2 pivot_{0.5f, 0.5f};
  bool wordWrap_ = true;
  float lineSpacing_ = 0.0f;
  bool richText_ = true;
  int maxVisible_ = INT_MAX;

  bool parseDirty_ = true;
  bool metricsDirty_ = true;
  bool dirty_ = true;
  RichText parsed_;
  std::vector<Metric> metrics_;
  std::vector<Line> lines_;
  std::vector<float> penX_;
  std::vector<int> quadCounts_;
  TextInfo info_;
  std::vector<MeshInfo> draw_;
  uint64_t drawVersion_ = 0;
};

}  // namespace engine
