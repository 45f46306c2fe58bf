/*
 * Checks the way from bytes to drawn quads: UTF-8 decoding, tags parsed into styled runs, glyphs
 * packed into atlas pages, and labels that lay characters out into vertices. The decoder and
 * parser are tested on their own with tables; the label tests then run the whole path with a real
 * font and compute the expected positions from that font's metrics. A changed label setting takes
 * effect at the next read of textInfo(), so the tests read positions again after each setter.
 * Edited vertices reach the drawn meshes only when they are handed over.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/text/font.h"
#include "engine/text/label.h"
#include "engine/text/rich_text.h"
#include "engine/text/utf8.h"

namespace {

using engine::CharInfo;
using engine::Color32;
using engine::Font;
using engine::FontOptions;
using engine::HAlign;
using engine::LogCapture;
using engine::MeshInfo;
using engine::RichText;
using engine::TextLabel;
using engine::TextStyle;
using engine::VAlign;

constexpr const char* kFontPath = "/usr/share/fonts/truetype/wqy/wqy-microhei.ttc";
// At the sampling size one label unit is one font pixel; this font's CJK advance is then exactly 48.
constexpr float kSize = 48.0f;
// Expected widths such as 3 * kCjk rest on this number, so another font or sampling size needs a
// new value here.
constexpr float kCjk = 48.0f;

// Loaded once per process and shared, so glyphs made by one test stay in the atlas for the next.
// Tests that count pages or look at dirty flags therefore load a font of their own. A failed load
// stays null for the whole run.
std::shared_ptr<Font> SharedFont() {
  static std::shared_ptr<Font> font = Font::Load(kFontPath);
  return font;
}

class TextLabelTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(SharedFont()) << "missing " << kFontPath; }

  // Bottom-left pivot, so the rectangle spans [0, width] x [0, height].
  static std::unique_ptr<TextLabel> Make(const std::string& text, float width = 0.0f, float height = 0.0f) {
    // A width of 0 turns wrapping off: text is then broken only at its own line breaks, which the
    // tests use to measure it.
    auto label = std::make_unique<TextLabel>();
    label->SetFont(SharedFont());
    label->SetFontSize(kSize);
    label->SetPivot({0.0f, 0.0f});
    label->SetSize(width, height);
    label->SetText(text);
    return label;
  }

  // Fits only text whose glyphs all lie on the first atlas page, since each page has a mesh of its
  // own.
  static const MeshInfo& Mesh(TextLabel& label) { return label.textInfo().meshInfo.at(0); }
  // The left edge of a character's quad, read from its first vertex, the bottom-left corner. The
  // character must have a quad: for a space vertexIndex is -1, which turns into a huge index and
  // makes at() throw.
  static float Left(TextLabel& label, int ch) {
    const CharInfo& ci = label.textInfo().characterInfo.at(size_t(ch));
    return label.textInfo().meshInfo.at(size_t(ci.materialIndex)).vertices.at(size_t(ci.vertexIndex)).x;
  }
  // The third vertex is the top-right corner; the order in a quad is bottom-left, top-left,
  // top-right, bottom-right.
  static float Right(TextLabel& label, int ch) {
    const CharInfo& ci = label.textInfo().characterInfo.at(size_t(ch));
    return label.textInfo().meshInfo.at(size_t(ci.materialIndex)).vertices.at(size_t(ci.vertexIndex + 2)).x;
  }
  // Spaces and line breaks have an entry too, so positions in the result match positions in the
  // parsed text.
  static std::vector<int> LineNumbers(TextLabel& label) {
    std::vector<int> out;
    for (const CharInfo& ci : label.textInfo().characterInfo) out.push_back(ci.lineNumber);
    return out;
  }
};

// ---- UTF-8 ----

TEST(TextUtf8, DecodesAndReplacesMalformedBytes) {
  // A cut-off start of a sequence that could still have become a character counts as one
  // replacement, while bytes that can never form one count singly: F4 90 80 80 gives four.
  struct Case {
    std::string bytes;
    std::u32string expected;
  };
  // The truncated case is written as two adjacent literals because a hex escape takes as many hex
  // digits as follow; in one literal the b would be read as part of \xBD.
  const Case cases[] = {
      {"", U""},
      {"ab", U"ab"},
      {"你好, world！", U"你好, world！"},
      {"\xF0\x9F\x98\x80", U"\U0001F600"},
      {"\xFF", U"\uFFFD"},
      {"a\xE4\xBD"
       "b",
       U"a\uFFFDb"},                                      // truncated three-byte sequence: one replacement
      {"\xC0\xAF", U"\uFFFD\uFFFD"},                      // overlong
      {"\xED\xA0\x80", U"\uFFFD\uFFFD\uFFFD"},            // encoded surrogate
      {"\xF4\x90\x80\x80", U"\uFFFD\uFFFD\uFFFD\uFFFD"},  // above U+10FFFF
      {"\x80好", U"\uFFFD好"},
      {"好\xE5", U"好\uFFFD"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(engine::DecodeUtf8(c.bytes), c.expected) << c.bytes;
    // The count is checked against the decoder's result, so both must treat malformed bytes in the
    // same way.
    EXPECT_EQ(engine::CountCodePoints(c.bytes), c.expected.size()) << c.bytes;
  }
  EXPECT_EQ(engine::EncodeUtf8(U"你a\U0001F600"), "你a\xF0\x9F\x98\x80");
  // A lone surrogate has no valid UTF-8 form, so the encoder writes the replacement character.
  EXPECT_EQ(engine::EncodeUtf8(std::u32string(1, char32_t(0xD800))), "\uFFFD");
}

// ---- Tags ----

std::string Hex(Color32 c) {
  // Eight hex digits and the terminating null.
  char buf[9];
  std::snprintf(buf, sizeof buf, "%08x", c.hex());
  return buf;
}

// "text/rrggbbaa/flags/size" per run, joined by " ; ".
std::string Describe(const RichText& rt) {
  std::string out;
  for (const engine::TextRun& run : rt.runs) {
    if (!out.empty()) out += " ; ";
    // start and count are in code points, not bytes, so the slice comes from codePoints and is
    // encoded again; cutting parsedText with them would split Chinese characters.
    out +=
        engine::EncodeUtf8(std::u32string_view(rt.codePoints).substr(size_t(run.start), size_t(run.count)));
    out += "/" + Hex(run.style.color) + "/";
    std::string flags = std::string(run.style.bold ? "b" : "") + (run.style.italic ? "i" : "");
    out += flags.empty() ? "-" : flags;
    // Adding a half before the cast rounds to the nearest whole size, so a percentage that comes
    // out a hair under 28 still prints as 28.
    out += "/" + std::to_string(int(run.style.size + 0.5f));
  }
  return out;
}

TEST(TextRichParse, Table) {
  // Percentages refer to this size of 40 and not to the enclosing tag: 120% gives 48, and 25%
  // inside size 20 gives 10 rather than 5. Closing that inner tag returns to 20.
  const TextStyle base{Color32(255, 255, 255, 255), 40.0f, false, false};
  struct Case {
    const char* source;
    const char* parsed;
    const char* runs;
  };
  const Case cases[] = {
      {"", "", ""},
      {"plain", "plain", "plain/ffffffff/-/40"},
      {"<b>a<i>b</i></b>c", "abc", "a/ffffffff/b/40 ; b/ffffffff/bi/40 ; c/ffffffff/-/40"},
      {"<color=red>x<color=#00FF00>y</color>z</color>w", "xyzw",
       "x/ff0000ff/-/40 ; y/00ff00ff/-/40 ; z/ff0000ff/-/40 ; w/ffffffff/-/40"},
      {"<color=#11223344>q<b>r", "qr", "q/11223344/-/40 ; r/11223344/b/40"},
      {"<size=70%>s</size><size=120%>t</size><size=20>u<size=25%>v</size>w", "stuvw",
       "s/ffffffff/-/28 ; t/ffffffff/-/48 ; u/ffffffff/-/20 ; v/ffffffff/-/10 ; w/ffffffff/-/20"},
      {"<size=30px>p", "p", "p/ffffffff/-/30"},
      // Closings need not mirror the openings: each kind keeps its own stack.
      {"me <b><color=orange><size=200%>look</b><color=white><size=100%> over", "me look over",
       "me /ffffffff/-/40 ; look/ff8000ff/b/80 ;  over/ffffffff/-/40"},
      {"<b>你好</b>，<color=red>世界</color>", "你好，世界",
       "你好/ffffffff/b/40 ; ，/ffffffff/-/40 ; 世界/ff0000ff/-/40"},
      {"<B><COLOR=\"Blue\">x</color></B>", "x", "x/0000ffff/b/40"},
      {"<color=#ff000080>h", "h", "h/ff000080/-/40"},
      // Unknown tags, bad values and stray brackets stay as written.
      {"<wave : 5, 0>a</wave>", "<wave : 5, 0>a</wave>", "<wave : 5, 0>a</wave>/ffffffff/-/40"},
      {"<notautoskip>好", "<notautoskip>好", "<notautoskip>好/ffffffff/-/40"},
      {"a<b", "a<b", "a<b/ffffffff/-/40"},
      {"x>y<>", "x>y<>", "x>y<>/ffffffff/-/40"},
      {"<<b>z", "<z", "</ffffffff/-/40 ; z/ffffffff/b/40"},
      {"<color=nope>k<color=#12345>k", "<color=nope>k<color=#12345>k",
       "<color=nope>k<color=#12345>k/ffffffff/-/40"},
      {"<size=abc>k<size=-5>k<size=5em>", "<size=abc>k<size=-5>k<size=5em>",
       "<size=abc>k<size=-5>k<size=5em>/ffffffff/-/40"},
      {"<颜色>k", "<颜色>k", "<颜色>k/ffffffff/-/40"},
      // A closing with nothing open is dropped.
      {"</b></color></size></i>k", "k", "k/ffffffff/-/40"},
      {"<b>unclosed", "unclosed", "unclosed/ffffffff/b/40"},
  };
  for (const Case& c : cases) {
    const RichText rt = RichText::Parse(c.source, base);
    EXPECT_EQ(rt.parsedText, c.parsed) << c.source;
    EXPECT_EQ(Describe(rt), c.runs) << c.source;
    // The two forms of the text must stay in step, since runs index the code points while callers
    // read the string.
    EXPECT_EQ(rt.codePoints, engine::DecodeUtf8(rt.parsedText)) << c.source;
  }
}

// The colour 1, 2, 3, 4 prints as 01020304, which also pins the channel order of hex(): red,
// green, blue, alpha.
TEST(TextRichParse, OffKeepsTagsAsText) {
  const TextStyle base{Color32(1, 2, 3, 4), 40.0f, false, false};
  const RichText rt = RichText::Parse("<b>你</b>", base, false);
  EXPECT_EQ(rt.parsedText, "<b>你</b>");
  EXPECT_EQ(Describe(rt), "<b>你</b>/01020304/-/40");
}

TEST(TextRichParse, ColourValues) {
  EXPECT_EQ(engine::ParseColorValue("Orange"), Color32::FromHex(0xFF8000FF));
  // Six digits give full alpha and eight carry their own. Other lengths and non-hex digits give no
  // colour, and the parser then leaves the tag in the text.
  EXPECT_EQ(engine::ParseColorValue("#0a0B0c"), Color32(10, 11, 12, 255));
  EXPECT_EQ(engine::ParseColorValue("#0a0b0c0d"), Color32(10, 11, 12, 13));
  EXPECT_FALSE(engine::ParseColorValue("#0a0b0g"));
  EXPECT_FALSE(engine::ParseColorValue("#abc"));
  EXPECT_FALSE(engine::ParseColorValue(""));
}

// ---- Font ----

TEST(TextFont, LoadFailuresAreLoggedAndGiveNothing) {
  LogCapture log;
  EXPECT_EQ(Font::Load("/nonexistent/dir/none.ttf"), nullptr);
  EXPECT_TRUE(log.Contains("/nonexistent/dir/none.ttf"));

  const std::string notFont = (std::filesystem::temp_directory_path() / "text_test_not_a_font.ttf").string();
  {
    std::FILE* f = std::fopen(notFont.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fputs("this is not a font", f);
    std::fclose(f);
  }
  // This file exists and opens, so the failure comes from its content, unlike the missing path
  // above.
  EXPECT_EQ(Font::Load(notFont), nullptr);
  EXPECT_TRUE(log.Contains(notFont));
  std::filesystem::remove(notFont);
}

TEST(TextFont, GlyphsGoToAtlasPagesThatMarkThemselvesDirty) {
  FontOptions options;
  options.pageSize = 1;  // raised to the smallest page, which holds about a dozen CJK glyphs
  auto font = Font::Load(kFontPath, options);
  ASSERT_TRUE(font);
  ASSERT_EQ(font->pageCount(), 1);
  // Cleared first, so that a flag seen later must come from a new glyph.
  font->ClearDirty(0);
  EXPECT_FALSE(font->page(0).dirty);

  // Forty different characters at about a dozen per page need more than two pages, which the count
  // after the loop relies on.
  const std::u32string chars =
      U"天地玄黄宇宙洪荒日月盈昃辰宿列张寒来暑往秋收冬藏闰余成岁律吕调阳云腾致雨露结为霜";
  for (char32_t c : chars) {
    const engine::Glyph& g = font->GetGlyph(c);
    ASSERT_GE(g.page, 0);
    ASSERT_LT(g.page, font->pageCount());
    const engine::AtlasPage& page = font->page(g.page);
    EXPECT_GT(g.size.x, 0.0f);
    // x and y hold the lower corner of the glyph's rectangle and z and w the upper one, both as
    // fractions of the page.
    EXPECT_TRUE(g.uv.x >= 0 && g.uv.z <= 1 && g.uv.y >= 0 && g.uv.w <= 1 && g.uv.x < g.uv.z &&
                g.uv.y < g.uv.w);
    // The glyph's rectangle holds ink.
    int ink = 0;
    // The fractions times the page size give the pixel rectangle. Pixels above 128 count as ink,
    // and more than ten are required, so an empty or misplaced rectangle fails.
    for (int y = int(g.uv.y * float(page.height)); y < int(g.uv.w * float(page.height)); ++y)
      for (int x = int(g.uv.x * float(page.width)); x < int(g.uv.z * float(page.width)); ++x)
        ink += page.pixels[size_t(y) * size_t(page.width) + size_t(x)] > 128;
    EXPECT_GT(ink, 10) << uint32_t(c);
  }
  EXPECT_GT(font->pageCount(), 2);
  EXPECT_TRUE(font->page(0).dirty);
  EXPECT_TRUE(font->page(font->pageCount() - 1).dirty);

  // Glyphs already made are not made again.
  for (int p = 0; p < font->pageCount(); ++p) font->ClearDirty(p);
  const int pages = font->pageCount();
  // Equal addresses show that the second call returns the stored glyph; the page count and the
  // clean flags confirm that nothing was drawn again.
  const engine::Glyph* first = &font->GetGlyph(U'天');
  EXPECT_EQ(first, &font->GetGlyph(U'天'));
  EXPECT_EQ(font->pageCount(), pages);
  for (int p = 0; p < pages; ++p) EXPECT_FALSE(font->page(p).dirty);
  font->GetGlyph(U'天', true);  // the bold face is a glyph of its own
  // pageCount() is read again and the last page checked, because the bold glyph may have opened a
  // new page.
  EXPECT_TRUE(font->page(font->pageCount() - 1).dirty);
}

TEST(TextFont, BoldIsWiderAndMetricsAreSane) {
  auto font = SharedFont();
  ASSERT_TRUE(font);
  EXPECT_GT(font->ascender(), 0.0f);
  EXPECT_LT(font->descender(), 0.0f);
  // The descender is negative, so subtracting it adds the depth below the baseline; the 0.01 only
  // absorbs rounding.
  EXPECT_GE(font->lineHeight(), font->ascender() - font->descender() - 0.01f);
  const engine::Glyph& regular = font->GetGlyph(U'a');
  const engine::Glyph& bold = font->GetGlyph(U'a', true);
  EXPECT_GT(bold.advance, regular.advance);
  EXPECT_GT(bold.size.x, regular.size.x);
  EXPECT_TRUE(font->HasGlyph(U'你'));
  // U+10FFFD is a private-use code point, so the font is not expected to have a shape for it.
  EXPECT_FALSE(font->HasGlyph(char32_t(0x10FFFD)));
  // A missing character still draws (the font's missing-glyph shape).
  EXPECT_GT(font->GetGlyph(char32_t(0x10FFFD)).advance, 0.0f);
}

// ---- Label: characters ----

TEST_F(TextLabelTest, CountsCodePointsOfMixedText) {
  auto label = Make("<color=red>你好</color>, world！");
  EXPECT_EQ(label->parsedText(), "你好, world！");
  // Two Chinese characters, a comma, a space, five letters and the full-width mark make ten; tags
  // do not count, and a multi-byte character counts once.
  EXPECT_EQ(label->textInfo().characterCount, 10);
  ASSERT_EQ(label->textInfo().characterInfo.size(), 10u);
  EXPECT_EQ(label->textInfo().characterInfo[1].character, U'好');
  EXPECT_EQ(label->textInfo().characterInfo[9].character, U'！');
}

TEST_F(TextLabelTest, SpacesAndLineBreaksHaveNoQuad) {
  // Seven characters, four of them visible. vertexIndex grows by 4 per visible character and is -1
  // for the rest, and the line break still belongs to the line it ends.
  auto label = Make("a b\n你\t!");
  const auto& info = label->textInfo();
  ASSERT_EQ(info.characterCount, 7);
  const bool visible[] = {true, false, true, false, true, false, true};
  const int vertex[] = {0, -1, 4, -1, 8, -1, 12};
  const int line[] = {0, 0, 0, 0, 1, 1, 1};
  for (int i = 0; i < 7; ++i) {
    EXPECT_EQ(info.characterInfo[size_t(i)].isVisible, visible[i]) << i;
    EXPECT_EQ(info.characterInfo[size_t(i)].vertexIndex, vertex[i]) << i;
    EXPECT_EQ(info.characterInfo[size_t(i)].lineNumber, line[i]) << i;
    EXPECT_EQ(info.characterInfo[size_t(i)].materialIndex, 0) << i;
  }
  EXPECT_EQ(info.lineCount, 2);
  ASSERT_EQ(info.meshInfo.size(), 1u);
  EXPECT_EQ(info.meshInfo[0].vertices.size(), 16u);
  EXPECT_EQ(info.meshInfo[0].colors32.size(), 16u);
  EXPECT_EQ(info.meshInfo[0].uvs.size(), 16u);
  // Fatal, because the next statement takes the first twelve indices.
  ASSERT_EQ(info.meshInfo[0].indices.size(), 24u);
  const std::vector<uint32_t> firstQuads(info.meshInfo[0].indices.begin(),
                                         info.meshInfo[0].indices.begin() + 12);
  // Each quad is two triangles that share the diagonal from vertex 0 to vertex 2; the second quad
  // repeats the pattern with 4 added.
  EXPECT_EQ(firstQuads, (std::vector<uint32_t>{0, 1, 2, 2, 3, 0, 4, 5, 6, 6, 7, 4}));
  // The tab advances as four spaces: '!' is well right of where it would follow '你' directly.
  EXPECT_GT(Left(*label, 6), Right(*label, 4) + 3 * SharedFont()->GetGlyph(U' ').advance);
}

TEST_F(TextLabelTest, VisibleLimitHidesLaterCharactersWithoutReflow) {
  const std::string text = "ab 你好";  // quads for 4 of 5 characters
  auto full = Make(text, 1000.0f);
  const float fullLeft3 = Left(*full, 3);
  struct Case {
    int limit;
    int visible;
  };
  // The limit counts characters and not quads. The space at index 2 uses up one of them, so limit
  // 3 shows only two quads; a negative limit acts as 0.
  const Case cases[] = {{0, 0}, {1, 1}, {3, 2}, {4, 3}, {5, 4}, {100, 4}, {-5, 0}};
  for (const Case& c : cases) {
    auto label = Make(text, 1000.0f);
    label->SetMaxVisibleCharacters(c.limit);
    const auto& info = label->textInfo();
    EXPECT_EQ(info.characterCount, 5) << c.limit;
    int visible = 0;
    for (int i = 0; i < info.characterCount; ++i) {
      const CharInfo& ci = info.characterInfo[size_t(i)];
      EXPECT_EQ(ci.isVisible, i < c.limit && i != 2) << c.limit << " " << i;
      visible += ci.isVisible;
    }
    EXPECT_EQ(visible, c.visible) << c.limit;
    EXPECT_EQ(Mesh(*label).vertices.size(), size_t(4 * c.visible)) << c.limit;
    EXPECT_EQ(Mesh(*label).indices.size(), size_t(6 * c.visible)) << c.limit;
    // Character 3 has a quad only from limit 4 on, when three are visible; asking Left for it
    // earlier would throw.
    if (c.visible >= 3) {
      EXPECT_FLOAT_EQ(Left(*label, 3), fullLeft3) << c.limit;
    }
  }
}

TEST_F(TextLabelTest, EmptyTextAndInvalidUtf8) {
  auto empty = Make("");
  EXPECT_EQ(empty->textInfo().characterCount, 0);
  EXPECT_EQ(empty->textInfo().lineCount, 0);
  // Empty text still has one mesh, just without vertices, so at(0) works for it.
  EXPECT_TRUE(Mesh(*empty).vertices.empty());
  EXPECT_EQ(empty->PreferredSize(), glm::vec2(0.0f));
  EXPECT_EQ(empty->parsedText(), "");

  // The second bad sequence is cut off by the closing tag, whose bracket is still read as a tag
  // and not swallowed. That leaves four characters, and the replacement characters have quads as
  // well.
  auto bad = Make("a\xFF<b>\xE4\xBD</b>b");
  EXPECT_EQ(bad->parsedText(), "a\uFFFD\uFFFDb");
  EXPECT_EQ(bad->textInfo().characterCount, 4);
  EXPECT_EQ(bad->textInfo().characterInfo[1].character, engine::kReplacementChar);
  EXPECT_EQ(Mesh(*bad).vertices.size(), 16u);

  // Without a font the characters are known but nothing is drawn.
  TextLabel noFont;
  noFont.SetText("你 好");
  EXPECT_EQ(noFont.textInfo().characterCount, 3);
  for (const CharInfo& ci : noFont.textInfo().characterInfo) EXPECT_FALSE(ci.isVisible);
  EXPECT_TRUE(noFont.textInfo().meshInfo.at(0).vertices.empty());
}

// ---- Label: layout ----

TEST_F(TextLabelTest, WrapsLatinAtSpaces) {
  auto measure = Make("hello world");
  const float twoWords = measure->PreferredSize().x;
  auto label = Make("hello world again", twoWords + 1.0f);
  EXPECT_EQ(label->textInfo().lineCount, 2);
  EXPECT_EQ(LineNumbers(*label), (std::vector<int>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1}));

  // One unit less than the two words need, so "world" moves down and pushes "again" to a third
  // line.
  label->SetSize(twoWords - 1.0f, 0.0f);
  EXPECT_EQ(label->textInfo().lineCount, 3);
  EXPECT_EQ(label->textInfo().characterInfo[6].lineNumber, 1);   // 'w'
  EXPECT_EQ(label->textInfo().characterInfo[12].lineNumber, 2);  // 'a' of again
  // Each line starts at the left edge: 'w' sits where 'h' does.
  EXPECT_NEAR(Left(*label, 6) - SharedFont()->GetGlyph(U'w').bearing.x,
              Left(*label, 0) - SharedFont()->GetGlyph(U'h').bearing.x, 1e-3f);
}

TEST_F(TextLabelTest, WrapsCjkPerCharacterAndKeepsWithinWidth) {
  // Five advances of 48 make 240, plus one unit against rounding. Twelve characters then fall into
  // lines of 5, 5 and 2.
  const float width = kCjk * 5 + 1.0f;
  auto label = Make("一二三四五六七八九十百千", width);
  EXPECT_EQ(label->textInfo().lineCount, 3);
  EXPECT_EQ(LineNumbers(*label), (std::vector<int>{0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 2, 2}));
  for (int i = 0; i < label->textInfo().characterCount; ++i) {
    // One unit of tolerance on both sides, because the quad follows the glyph's shape and not its
    // advance.
    EXPECT_GE(Left(*label, i), -1.0f) << i;
    EXPECT_LE(Right(*label, i), width + 1.0f) << i;
  }

  // Closing punctuation never starts a line; the character before it moves down with it.
  auto punct = Make("你好你好你，好", width);
  // Five characters would fill the first line and leave the comma to open the second, so the 你 at
  // index 4 goes down with it and the lines hold 4 and 3.
  EXPECT_EQ(LineNumbers(*punct), (std::vector<int>{0, 0, 0, 0, 1, 1, 1}));

  // A word longer than the line is cut where it overflows; mixed text breaks around CJK.
  auto longWord = Make("abcdefghijklmnopqrstuvwxyz你好", 100.0f);
  EXPECT_GT(longWord->textInfo().lineCount, 3);
  for (int i = 0; i < longWord->textInfo().characterCount; ++i) EXPECT_LE(Right(*longWord, i), 101.0f) << i;
}

TEST_F(TextLabelTest, LineBreaksAndWrapOff) {
  auto label = Make("你你你你你你\n好\n", 100.0f);
  label->SetWordWrap(false);
  EXPECT_EQ(label->textInfo().lineCount, 3);  // the final break opens an empty line
  EXPECT_EQ(label->textInfo().characterInfo[6].lineNumber, 0);
  EXPECT_EQ(label->textInfo().characterInfo[7].lineNumber, 1);
  // The width from the first quad to the last is five advances plus the last glyph's own quad.
  EXPECT_NEAR(Right(*label, 5) - Left(*label, 0), 5 * kCjk + SharedFont()->GetGlyph(U'你').size.x, 1e-3f);
  label->SetWordWrap(true);
  // A width of 100 holds two characters of 48, so the six take three lines; 好 and the empty line
  // after the final break make five.
  EXPECT_EQ(label->textInfo().lineCount, 5);
}

TEST_F(TextLabelTest, PreferredSizeAndLineSpacing) {
  auto font = SharedFont();
  // desc is made positive here, so the height of one line is asc + desc, and each further line
  // adds one line height.
  const float asc = font->ascender(), desc = -font->descender(), lh = font->lineHeight();
  auto label = Make("你好\n你好你");
  glm::vec2 size = label->PreferredSize();
  EXPECT_FLOAT_EQ(size.x, 3 * kCjk);
  EXPECT_FLOAT_EQ(size.y, asc + desc + lh);

  // 97 units hold two of the three characters, which gives three lines in all and two line steps
  // in the height.
  label->SetSize(2 * kCjk + 1.0f, 0.0f);  // the second line wraps; the width stays the unwrapped one
  size = label->PreferredSize();
  EXPECT_FLOAT_EQ(size.x, 3 * kCjk);
  EXPECT_FLOAT_EQ(size.y, asc + desc + 2 * lh);

  label->SetLineSpacing(10.0f);
  // The spacing is added once per step between lines, not after the last one.
  EXPECT_FLOAT_EQ(label->PreferredSize().y, asc + desc + 2 * (lh + 10.0f));
  // Characters 0 and 3 are both 你, so their quads sit at the same place relative to their
  // baselines and the difference between the bottoms is the line step alone.
  const auto& v = Mesh(*label).vertices;
  // Character 3 opens line 1; baselines are lh + spacing apart.
  EXPECT_NEAR(v[0].y - v[size_t(label->textInfo().characterInfo[3].vertexIndex)].y, lh + 10.0f, 1e-3f);
}

TEST_F(TextLabelTest, AlignsWithinTheRectangle) {
  const float w = 480.0f, h = 200.0f;
  auto label = Make("你好", w, h);
  const float textHeight = label->PreferredSize().y;
  const float leftX = Left(*label, 0);
  // Vertex 1 is the top-left corner of the first quad. Both start values are taken before an
  // alignment is set, so the first case also shows that left and top are the defaults.
  const float topY = Mesh(*label).vertices[1].y;
  struct Case {
    HAlign ha;
    VAlign va;
    float dx;
    float dy;
  };
  // y grows upwards, so moving down gives a negative dy. The text is 96 wide, so centring in 480
  // shifts it by 192 and right alignment by 384.
  const Case cases[] = {
      {HAlign::Left, VAlign::Top, 0, 0},
      {HAlign::Center, VAlign::Middle, (w - 2 * kCjk) / 2, -(h - textHeight) / 2},
      {HAlign::Right, VAlign::Bottom, w - 2 * kCjk, -(h - textHeight)},
  };
  for (const Case& c : cases) {
    label->SetAlignment(c.ha, c.va);
    EXPECT_NEAR(Left(*label, 0) - leftX, c.dx, 1e-3f);
    EXPECT_NEAR(Mesh(*label).vertices[1].y - topY, c.dy, 1e-3f);
  }
  // The top line's ascender touches the top edge.
  label->SetAlignment(HAlign::Left, VAlign::Top);
  // The baseline lies one ascender below the top edge, and bearing.y leads from there up to the
  // top of the glyph.
  EXPECT_NEAR(topY, h - SharedFont()->ascender() + SharedFont()->GetGlyph(U'你').bearing.y, 1e-3f);
  // The pivot moves the rectangle, not the text within it.
  label->SetPivot({0.5f, 0.5f});
  // With the pivot in the middle the rectangle runs from -240 to 240, so the text moves left by
  // half the width.
  EXPECT_NEAR(Left(*label, 0), leftX - w / 2, 1e-3f);
}

TEST_F(TextLabelTest, SizeBoldAndItalicShapeTheQuads) {
  auto label = Make("<size=200%>你</size>你<b>a</b>a<i>a</i>");
  const auto& v = Mesh(*label).vertices;
  const float big = v[1].y - v[0].y, normal = v[5].y - v[4].y;
  EXPECT_NEAR(big, 2 * normal, 2.0f);
  // Between the two left edges lie the large glyph's advance of 96 and the difference of the
  // bearings: the second glyph adds its own once, while the large one had it doubled.
  EXPECT_NEAR(Left(*label, 1) - Left(*label, 0),
              2 * kCjk + (SharedFont()->GetGlyph(U'你').bearing.x) * (1 - 2), 1e-3f);
  // Bold advances further than regular.
  EXPECT_GT(Make("<b>aaaa</b>")->PreferredSize().x, Make("aaaa")->PreferredSize().x + 4.0f);
  // Italic leans: the top edge is right of the bottom edge; upright glyphs do not.
  const int it = label->textInfo().characterInfo[4].vertexIndex;
  EXPECT_GT(v[size_t(it + 1)].x, v[size_t(it)].x + 1.0f);
  // Vertices 8 and 9 are the left edge of the bold a, which stands upright.
  EXPECT_FLOAT_EQ(v[9].x, v[8].x);
}

TEST_F(TextLabelTest, ColoursFollowTheRuns) {
  // No spaces, so the quads follow the characters: vertices 0 to 7 are red, 8 to 11 have the
  // label's colour, and 12 to 15 are green with alpha 0x80, which is 128.
  auto label = Make("<color=red>ab</color>c<color=#00FF0080>d");
  const auto& colors = Mesh(*label).colors32;
  ASSERT_EQ(colors.size(), 16u);
  for (int k = 0; k < 8; ++k) EXPECT_EQ(colors[size_t(k)], Color32(255, 0, 0, 255)) << k;
  for (int k = 8; k < 12; ++k) EXPECT_EQ(colors[size_t(k)], Color32(255, 255, 255, 255)) << k;
  for (int k = 12; k < 16; ++k) EXPECT_EQ(colors[size_t(k)], Color32(0, 255, 0, 128)) << k;

  // The label's colour is the base for untagged text only, so c changes and the red run stays.
  label->SetColor(Color32(0, 0, 255, 200));
  EXPECT_EQ(Mesh(*label).colors32[8], Color32(0, 0, 255, 200));
  EXPECT_EQ(Mesh(*label).colors32[0], Color32(255, 0, 0, 255));

  // With tags off the first quad is the opening bracket itself, drawn in the label's colour.
  label->SetRichText(false);
  EXPECT_EQ(label->parsedText(), "<color=red>ab</color>c<color=#00FF0080>d");
  EXPECT_EQ(Mesh(*label).colors32[0], Color32(0, 0, 255, 200));
}

TEST_F(TextLabelTest, MaterialIndexFollowsAtlasPages) {
  FontOptions options;
  options.pageSize = 1;  // smallest page: a dozen CJK glyphs
  auto font = Font::Load(kFontPath, options);
  ASSERT_TRUE(font);
  TextLabel label;
  label.SetFont(font);
  label.SetFontSize(kSize);
  label.SetText("天地玄黄宇宙洪荒日月盈昃辰宿列张寒来暑往秋收冬藏");
  const auto& info = label.textInfo();
  ASSERT_GT(info.meshInfo.size(), 1u);
  // Counts the quads seen so far per page. Vertex indices start at 0 in each mesh, so a
  // character's index must be four times the quads that came before it on the same page.
  std::vector<size_t> perMaterial(info.meshInfo.size(), 0);
  for (const CharInfo& ci : info.characterInfo) {
    ASSERT_TRUE(ci.isVisible);
    ASSERT_LT(size_t(ci.materialIndex), info.meshInfo.size());
    EXPECT_EQ(ci.materialIndex, font->GetGlyph(ci.character).page);
    EXPECT_EQ(size_t(ci.vertexIndex), 4 * perMaterial[size_t(ci.materialIndex)]);
    ++perMaterial[size_t(ci.materialIndex)];
  }
  for (size_t m = 0; m < info.meshInfo.size(); ++m)
    EXPECT_EQ(info.meshInfo[m].vertices.size(), 4 * perMaterial[m]) << m;
}

// ---- Label: vertex edits ----

TEST_F(TextLabelTest, EditsAreDrawnAfterUpdateAndDroppedByForceMeshUpdate) {
  auto label = Make("你好");
  // A copy and not a reference, because the mesh itself is edited below.
  const std::vector<glm::vec3> original = Mesh(*label).vertices;
  const uint64_t version = label->drawVersion();

  // textInfo() gives the editable meshes and drawMeshes() the ones that are drawn; writing to the
  // first leaves the second alone.
  auto& mesh = label->textInfo().meshInfo[0];
  mesh.vertices[0] = {999.0f, 5.0f, 0.0f};
  mesh.colors32[0].a = 0;
  EXPECT_EQ(label->drawMeshes()[0].vertices[0], original[0]);  // not drawn until handed over

  // Only the named channel is handed over, so the moved vertex is still not drawn; the call
  // without arguments that follows passes the positions on too.
  label->UpdateVertexData(engine::kVertexColors);
  EXPECT_EQ(label->drawMeshes()[0].colors32[0].a, 0);
  EXPECT_EQ(label->drawMeshes()[0].vertices[0], original[0]);
  label->UpdateVertexData();
  EXPECT_EQ(label->drawMeshes()[0].vertices[0], glm::vec3(999.0f, 5.0f, 0.0f));
  EXPECT_GT(label->drawVersion(), version);
  // Reading the info again does not lay out again; setting the same text neither.
  label->SetText("你好");
  EXPECT_EQ(label->textInfo().meshInfo[0].vertices[0], glm::vec3(999.0f, 5.0f, 0.0f));

  // Lays out from the text again and renews both the editable and the drawn meshes, so edits must
  // be made anew after it.
  label->ForceMeshUpdate();
  EXPECT_EQ(Mesh(*label).vertices, original);
  EXPECT_EQ(Mesh(*label).colors32[0].a, 255);
  EXPECT_EQ(label->drawMeshes()[0].vertices, original);

  // A changed setting lays out again on the next read.
  label->textInfo().meshInfo[0].vertices[0].x = -1.0f;
  // The edit of x to -1 was never handed over and is lost when the new limit causes a layout: one
  // quad is left, at its original place.
  label->SetMaxVisibleCharacters(1);
  EXPECT_EQ(Mesh(*label).vertices.size(), 4u);
  EXPECT_EQ(Mesh(*label).vertices[0], original[0]);
}

}  // namespace
