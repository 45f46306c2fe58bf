/*
 * Turns text into textured quads in cached stages: EnsureParsed yields code points and styled
 * runs, EnsureMetrics scales the font's glyphs for each code point, and Layout breaks lines and
 * fills info_. Setters flag what has gone stale, and the getters do the work when it is needed.
 * Callers may edit the meshes in info_ and publish them to draw_ with UpdateVertexData, but the
 * next Layout overwrites those edits.
 */
#include "engine/text/label.h"

#include <algorithm>
#include <string_view>

namespace engine {
namespace {

// A point 10 units above the baseline moves 2 to the right; points below it move left.
constexpr float kItalicShear = 0.2f;  // x offset per unit of height above the baseline

bool IsLineBreak(char32_t c) { return c == U'\n'; }

// Includes the zero-width space, so a line may break after it, and the no-break spaces, which
// BreakBetween excludes again.
bool IsSpace(char32_t c) {
  return c == U' ' || c == U'\t' || c == 0x00A0 || c == 0x1680 || (c >= 0x2000 && c <= 0x200B) ||
         c == 0x202F || c == 0x205F || c == 0x3000;
}

// Line breaks and tabs count as control characters too, so neither draws a quad.
bool IsControl(char32_t c) {
  return c < 0x20 || (c >= 0x7F && c <= 0x9F) || c == 0x200C || c == 0x200D || c == 0xFEFF;
}

// Characters that draw a glyph.
bool HasQuad(char32_t c) { return !IsSpace(c) && !IsControl(c); }

bool IsCjk(char32_t c) {
  return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
         (c >= 0xFE30 && c <= 0xFE4F) || (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x3FFFF);
}

// Only ASCII, general punctuation, CJK punctuation and full-width forms hold break rules.
bool MayHoldBreakRule(char32_t c) {
  return c < 0x80 || c == 0xB7 || (c >= 0x2010 && c <= 0x206F) || (c >= 0x3000 && c <= 0x303F) ||
         (c >= 0xFF00 && c <= 0xFF65);
}

// Closing punctuation stays with the character before it; opening brackets with the one after.
bool NoBreakBefore(char32_t c) {
  static constexpr std::u32string_view kSet = U",.!?;:)]}%，。、！？；：」』）》〉】〕〗…—”’·．］｝";
  // The range test spares most characters, ideographs among them, the search through the set.
  return MayHoldBreakRule(c) && kSet.find(c) != std::u32string_view::npos;
}
bool NoBreakAfter(char32_t c) {
  static constexpr std::u32string_view kSet = U"([{「『（《〈【〔〖“‘［｛";
  return MayHoldBreakRule(c) && kSet.find(c) != std::u32string_view::npos;
}

// May a line start at `next` when `prev` comes before it?
bool BreakBetween(char32_t prev, char32_t next) {
  if (IsSpace(next) || IsLineBreak(next)) return false;  // white space hangs at the end of a line
  if (NoBreakBefore(next) || NoBreakAfter(prev)) return false;
  // A line may begin after any space but the two no-break ones.
  if (IsSpace(prev)) return prev != 0x00A0 && prev != 0x202F;
  // CJK text breaks beside any character the rules above allow; two Latin letters never part here.
  return IsCjk(prev) || IsCjk(next);
}

}  // namespace

void TextLabel::SetText(std::string text) {
  if (text == text_) return;
  text_ = std::move(text);
  parseDirty_ = metricsDirty_ = dirty_ = true;
}

void TextLabel::SetFont(std::shared_ptr<Font> font) {
  if (font == font_) return;
  font_ = std::move(font);
  // Parsing does not use the font, so the runs stay valid, but the metrics hold pointers to the
  // old font's glyphs.
  metricsDirty_ = dirty_ = true;
}

void TextLabel::SetFontSize(float size) {
  size = std::max(size, 0.0f);
  if (size == fontSize_) return;
  fontSize_ = size;
  // The size is part of the base style handed to the parser, so the runs must be rebuilt as well;
  // the same goes for the colour.
  parseDirty_ = metricsDirty_ = dirty_ = true;
}

void TextLabel::SetColor(Color32 color) {
  if (color == color_) return;
  color_ = color;
  parseDirty_ = metricsDirty_ = dirty_ = true;
}

void TextLabel::SetRichText(bool on) {
  if (on == richText_) return;
  richText_ = on;
  parseDirty_ = metricsDirty_ = dirty_ = true;
}

void TextLabel::SetAlignment(HAlign h, VAlign v) {
  if (h == hAlign_ && v == vAlign_) return;
  hAlign_ = h;
  vAlign_ = v;
  MarkDirty();
}

void TextLabel::SetSize(float width, float height) {
  if (width == width_ && height == height_) return;
  width_ = width;
  height_ = height;
  MarkDirty();
}

void TextLabel::SetPivot(glm::vec2 pivot) {
  if (pivot == pivot_) return;
  pivot_ = pivot;
  MarkDirty();
}

void TextLabel::SetWordWrap(bool on) {
  if (on == wordWrap_) return;
  wordWrap_ = on;
  MarkDirty();
}

void TextLabel::SetLineSpacing(float spacing) {
  if (spacing == lineSpacing_) return;
  lineSpacing_ = spacing;
  MarkDirty();
}

void TextLabel::SetMaxVisibleCharacters(int count) {
  // Counts parsed code points, including spaces and line breaks, not just drawn glyphs.
  count = std::max(count, 0);
  if (count == maxVisible_) return;
  maxVisible_ = count;
  MarkDirty();
}

const std::string& TextLabel::parsedText() {
  EnsureParsed();
  return parsed_.parsedText;
}

TextInfo& TextLabel::textInfo() {
  if (dirty_) Layout();
  return info_;
}

// Lays out even when nothing is dirty, which also discards any edits made to the meshes.
void TextLabel::ForceMeshUpdate() { Layout(); }

void TextLabel::UpdateVertexData(unsigned parts) {
  if (dirty_) {
    Layout();  // the edits were made on a layout the settings have since replaced
    return;
  }
  Commit(parts);
}

const std::vector<MeshInfo>& TextLabel::drawMeshes() {
  if (dirty_) Layout();
  return draw_;
}

// The width is that of the widest line without wrapping, while the height is measured wrapped at
// the current width. Local vectors keep the lines of the last layout untouched.
glm::vec2 TextLabel::PreferredSize() {
  EnsureMetrics();
  std::vector<Line> lines;
  std::vector<float> pen;
  BreakLines(0.0f, lines, pen);
  float widest = 0.0f;
  for (const Line& line : lines) widest = std::max(widest, line.width);
  if (wordWrap_ && width_ > 0.0f) BreakLines(width_, lines, pen);
  return {widest, BlockHeight(lines)};
}

void TextLabel::EnsureParsed() {
  if (!parseDirty_) return;
  parsed_ = RichText::Parse(text_, TextStyle{color_, fontSize_, false, false}, richText_);
  parseDirty_ = false;
  // Metrics are indexed by code point, so a new parse always makes them stale.
  metricsDirty_ = true;
}

void TextLabel::EnsureMetrics() {
  EnsureParsed();
  if (!metricsDirty_) return;
  const std::u32string& cps = parsed_.codePoints;
  metrics_.assign(cps.size(), Metric{});
  if (font_) {
    Font& font = *font_;
    const float pixels = float(font.samplingSize());
    for (const TextRun& run : parsed_.runs) {
      const TextStyle& st = run.style;
      // A style of size 24 on a font sampled at 48 gives 0.5.
      const float scale = st.size / pixels;
      const float spaceAdvance = font.GetGlyph(U' ', st.bold).advance * scale;
      for (int i = run.start; i < run.start + run.count; ++i) {
        const char32_t c = cps[size_t(i)];
        Metric& m = metrics_[size_t(i)];
        m.scale = scale;
        m.ascent = font.ascender() * scale;
        // Flipped to a positive distance below the baseline, so heights can simply be added.
        m.descent = -font.descender() * scale;
        m.lineHeight = font.lineHeight() * scale;
        m.italic = st.italic;
        m.color = st.color;
        if (HasQuad(c)) {
          m.glyph = &font.GetGlyph(c, st.bold);
          m.advance = m.glyph->advance * scale;
        } else if (c == U'\t') {
          // A fixed width of four spaces, not a jump to a tab stop.
          m.advance = 4.0f * spaceAdvance;
        } else if (c == 0x200B || !IsSpace(c)) {
          m.advance = 0.0f;  // zero-width space, line breaks and control characters
        } else {
          // Without the check, a space the font lacks, such as U+3000, would take the width of the
          // missing-glyph shape.
          m.advance = font.HasGlyph(c) ? font.GetGlyph(c, st.bold).advance * scale : spaceAdvance;
        }
      }
    }
  }
  metricsDirty_ = false;
}

// Splits the text into consecutive ranges, end exclusive, and sets each character's pen position
// relative to its own line. A break only moves the characters after it, so one pass is enough.
void TextLabel::BreakLines(float maxWidth, std::vector<Line>& lines, std::vector<float>& penX) const {
  const std::u32string& cps = parsed_.codePoints;
  const int n = int(cps.size());
  lines.clear();
  penX.assign(size_t(n), 0.0f);
  // No text gives no lines; the code below relies on at least one character.
  if (n == 0) return;
  // Tolerance so a line that fits exactly is not broken by rounding.
  const float limit = maxWidth + maxWidth * 1e-5f;
  // Zero or negative width turns wrapping off, while line breaks in the text still apply.
  const bool wrap = maxWidth > 0.0f;

  Line cur;
  const auto finish = [&](int end) {
    cur.end = end;
    cur.width = 0.0f;
    cur.ascent = cur.descent = cur.height = 0.0f;
    const auto grow = [&](const Metric& m) {
      cur.ascent = std::max(cur.ascent, m.ascent);
      cur.descent = std::max(cur.descent, m.descent);
      cur.height = std::max(cur.height, m.lineHeight);
    };
    for (int j = cur.start; j < end; ++j) {
      const Metric& m = metrics_[size_t(j)];
      grow(m);
      const char32_t c = cps[size_t(j)];
      // Spaces at the end of a line add no width, so they don't disturb centred or right-aligned
      // text; inner ones count through the pen positions after them.
      if (!IsSpace(c) && !IsLineBreak(c)) cur.width = std::max(cur.width, penX[size_t(j)] + m.advance);
    }
    // The empty line after a final line break takes the size of that break.
    if (cur.start == end) grow(metrics_[size_t(end - 1)]);
    lines.push_back(cur);
    cur = Line{};
    cur.start = end;
  };

  float x = 0.0f;
  int lastBreak = -1;  // where the current line could end and the next begin
  for (int i = 0; i < n; ++i) {
    const char32_t c = cps[size_t(i)];
    if (IsLineBreak(c)) {
      penX[size_t(i)] = x;
      finish(i + 1);
      x = 0.0f;
      lastBreak = -1;
      continue;
    }
    if (i > cur.start && BreakBetween(cps[size_t(i - 1)], c)) lastBreak = i;
    const float advance = metrics_[size_t(i)].advance;
    // Say each character is 10 wide and the limit 50: in "abc def", e would end at 60, so the line
    // ends before d (pen 40), d moves to 0 and e to 10. Spaces never trigger a wrap, and the last
    // test keeps at least one character on each line.
    if (wrap && !IsSpace(c) && x + advance > limit && i > cur.start) {
      // With no allowed break on this line, the word is cut right before the current character.
      const int next = lastBreak > cur.start ? lastBreak : i;
      const float shift = next < i ? penX[size_t(next)] : x;
      finish(next);
      for (int j = next; j < i; ++j) penX[size_t(j)] -= shift;
      x -= shift;
      lastBreak = -1;
    }
    penX[size_t(i)] = x;
    x += advance;
  }
  // Text ending in a line break gets one more, empty line: "a\n" yields the ranges 0 to 2 and 2 to
  // 2.
  if (cur.start < n || IsLineBreak(cps[size_t(n - 1)])) finish(n);
}

float TextLabel::BlockHeight(const std::vector<Line>& lines) const {
  if (lines.empty()) return 0.0f;
  // Three lines with ascent 40, descent 10, height 60 and no extra spacing give 40 + 60 + 60 + 10
  // = 170. Layout steps its baselines the same way, so the two must change together.
  float h = lines.front().ascent + lines.back().descent;
  for (size_t k = 1; k < lines.size(); ++k) h += lines[k].height + lineSpacing_;
  return h;
}

void TextLabel::Layout() {
  EnsureMetrics();
  BreakLines(wordWrap_ ? width_ : 0.0f, lines_, penX_);

  const std::u32string& cps = parsed_.codePoints;
  const int n = int(cps.size());
  info_.characterCount = n;
  info_.lineCount = int(lines_.size());
  info_.characterInfo.assign(size_t(n), CharInfo{});
  // Sized up front (quads per atlas page), then written in place.
  std::vector<int>& quads = quadCounts_;
  // Starts with one page, so even empty text has one mesh.
  quads.assign(1, 0);
  for (int i = 0; i < std::min(n, maxVisible_); ++i) {
    const Glyph* g = metrics_[size_t(i)].glyph;
    // This count must pick the same characters as the writing loop below, or quads would land past
    // the sized arrays.
    if (!g) continue;
    if (quads.size() <= size_t(g->page)) quads.resize(size_t(g->page) + 1, 0);
    ++quads[size_t(g->page)];
  }
  info_.meshInfo.resize(quads.size());
  for (size_t m = 0; m < quads.size(); ++m) {
    MeshInfo& mesh = info_.meshInfo[m];
    const size_t v = size_t(quads[m]) * 4;
    mesh.vertices.resize(v);
    mesh.colors32.resize(v);
    mesh.uvs.resize(v);
    mesh.indices.resize(size_t(quads[m]) * 6);
    quads[m] = 0;  // from here on: quads written so far
  }

  // Positions are relative to the pivot: width 200 with pivot 0.5 puts the left edge at -100.
  const float left = -pivot_.x * width_;
  const float top = (1.0f - pivot_.y) * height_;
  const float blockHeight = BlockHeight(lines_);
  float blockTop = top;
  // A block taller than the box makes the difference negative and sticks out equally above and
  // below.
  if (vAlign_ == VAlign::Middle) blockTop = top - (height_ - blockHeight) * 0.5f;
  if (vAlign_ == VAlign::Bottom) blockTop = top - height_ + blockHeight;

  float baseline = blockTop;
  for (size_t k = 0; k < lines_.size(); ++k) {
    const Line& line = lines_[k];
    baseline -= k == 0 ? line.ascent : line.height + lineSpacing_;
    float x0 = left;
    if (hAlign_ == HAlign::Center) x0 = left + (width_ - line.width) * 0.5f;
    if (hAlign_ == HAlign::Right) x0 = left + width_ - line.width;
    for (int i = line.start; i < line.end; ++i) {
      CharInfo& ci = info_.characterInfo[size_t(i)];
      const Metric& m = metrics_[size_t(i)];
      ci.character = cps[size_t(i)];
      ci.lineNumber = int(k);
      // Hidden and glyphless characters still get their character and line number, but no quad.
      if (!m.glyph || i >= maxVisible_) continue;
      const Glyph& g = *m.glyph;
      ci.isVisible = true;
      ci.materialIndex = g.page;
      MeshInfo& mesh = info_.meshInfo[size_t(g.page)];
      const size_t q = size_t(quads[size_t(g.page)]++);
      const size_t vi = q * 4;
      ci.vertexIndex = int(vi);

      const float xl = x0 + penX_[size_t(i)] + g.bearing.x * m.scale;
      const float xr = xl + g.size.x * m.scale;
      const float yt = baseline + g.bearing.y * m.scale;
      const float yb = yt - g.size.y * m.scale;
      // Each edge shifts by its own height: a top 30 above the baseline moves 6 right, a bottom 10
      // below it moves 2 left.
      const float shearTop = m.italic ? (yt - baseline) * kItalicShear : 0.0f;
      const float shearBottom = m.italic ? (yb - baseline) * kItalicShear : 0.0f;
      // Corners run bottom-left, top-left, top-right, bottom-right; the uvs and both triangles
      // rely on this order.
      mesh.vertices[vi] = {xl + shearBottom, yb, 0.0f};
      mesh.vertices[vi + 1] = {xl + shearTop, yt, 0.0f};
      mesh.vertices[vi + 2] = {xr + shearTop, yt, 0.0f};
      mesh.vertices[vi + 3] = {xr + shearBottom, yb, 0.0f};
      // Bottom corners take the larger v, since the atlas stores its top row first.
      mesh.uvs[vi] = {g.uv.x, g.uv.w};
      mesh.uvs[vi + 1] = {g.uv.x, g.uv.y};
      mesh.uvs[vi + 2] = {g.uv.z, g.uv.y};
      mesh.uvs[vi + 3] = {g.uv.z, g.uv.w};
      for (size_t k = 0; k < 4; ++k) mesh.colors32[vi + k] = m.color;
      const uint32_t base = uint32_t(vi);
      uint32_t* idx = &mesh.indices[q * 6];
      idx[0] = base;
      idx[1] = base + 1;
      idx[2] = base + 2;
      idx[3] = base + 2;
      idx[4] = base + 3;
      idx[5] = base;
    }
  }
  dirty_ = false;
  Commit(kVertexAll);
}

// Copies the edited meshes into the ones handed out for drawing; a partial commit leaves the other
// arrays as they were.
void TextLabel::Commit(unsigned parts) {
  const std::vector<MeshInfo>& meshes = info_.meshInfo;
  bool whole = parts == kVertexAll || draw_.size() != meshes.size();
  for (size_t m = 0; !whole && m < meshes.size(); ++m) {
    // A changed vertex or colour count forces a full copy, as a partial one could leave arrays of
    // different lengths in the same mesh.
    whole = draw_[m].vertices.size() != meshes[m].vertices.size() ||
            draw_[m].colors32.size() != meshes[m].colors32.size();
  }
  if (whole) {
    draw_ = meshes;
  } else {
    for (size_t m = 0; m < meshes.size(); ++m) {
      if (parts & kVertexPositions) draw_[m].vertices = meshes[m].vertices;
      if (parts & kVertexColors) draw_[m].colors32 = meshes[m].colors32;
    }
  }
  ++drawVersion_;
}

}  // namespace engine
