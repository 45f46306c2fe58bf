// One meaning of "empty or only white space" for every text the game tests that way.
#include "engine/core/white_space.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/text/utf8.h"

using namespace engine;

namespace {

TEST(WhiteSpace, BlankTextsTable) {
  struct Case {
    std::string text;
    bool blank;
    const char* what;
  };
  const Case cases[] = {
      {"", true, "empty"},
      {" \t\n\v\f\r", true, "ASCII white space, vertical tab and form feed included"},
      {"\u0085\u00a0\u1680", true, "next line, no-break space, ogham space mark"},
      {"\u2000\u2005\u200a", true, "en quad to hair space"},
      {"\u2028\u2029\u202f\u205f", true, "separators, narrow no-break and mathematical space"},
      {"\u3000\u3000", true, "ideographic spaces"},
      {" \u3000 ", true, "mixed"},
      {"a", false, "a letter"},
      {"  名  ", false, "a name among spaces"},
      {"\u200b", false, "zero-width space draws nothing but is not white space"},
      {"\ufeff", false, "byte-order mark"},
      {"\u180e", false, "Mongolian vowel separator"},
      {std::string(1, '\0'), false, "NUL"},
      {"\x1c\x1f", false, "ASCII separators"},
      {"\xe3\x80", false, "an ideographic space cut short"},
      {" \x80", false, "a stray continuation byte"},
      {"\xc0\xa0", false, "an over-long space"},
      {"\xe0\x82\xa0", false, "an over-long no-break space"},
      {"\xed\xa0\x80", false, "a surrogate"},
      {"\xf0\x9f\x98\x80", false, "a four-byte character"},
      {"\xc2\x20", false, "a lead byte followed by a space"},
  };
  for (const Case& c : cases) EXPECT_EQ(IsBlank(c.text), c.blank) << c.what;
}

TEST(WhiteSpace, TheCharacterTestAgreesWithTheTextTest) {
  // Every code point of the first planes: a one-character text is blank exactly when it is white space.
  int spaces = 0;
  for (char32_t c = 0; c < 0x10000; ++c) {
    if (c >= 0xD800 && c <= 0xDFFF) continue;
    std::string text;
    AppendUtf8(text, c);
    ASSERT_EQ(IsBlank(text), IsWhiteSpace(c)) << std::hex << uint32_t(c);
    spaces += IsWhiteSpace(c) ? 1 : 0;
  }
  EXPECT_EQ(spaces, 25);  // the Unicode White_Space set
}

}  // namespace
