// The tag parser: text runs and tags, the tag word and its numbers, the logged errors.
#include <cmath>

#include "richtext_test_util.h"

namespace richtexttest {
namespace {

using engine::LogCapture;

// "T'run'" for a text run, "C<codeword>'inside'" for a tag.
std::string Describe(const std::vector<TaggedText>& entries) {
  std::string out;
  for (const TaggedText& e : entries) {
    if (!out.empty()) out += " ";
    // Text runs print no codeword. For tags the number is 0 for none, 1 for any ordinary tag, 2
    // and 3 for wave and its closing, 4 and 5 for jitter and its closing.
    if (e.Tag == Tag::Text)
      out += "T'" + e.Text + "'";
    else
      out += "C" + std::to_string(int(e.Codeword)) + "'" + e.Text + "'";
  }
  return out;
}

struct ParseCase {
  std::string text;
  std::string entries;
  std::string log;  // a fragment that must be logged ("" for no log line at all)
};

class RichTextParserTest : public RichTextTest, public ::testing::WithParamInterface<ParseCase> {};

TEST_P(RichTextParserTest, SplitsRunsAndTags) {
  const ParseCase& c = GetParam();
  engine::Text* text = MakeLabel(true, false);
  text->SetText(c.text);
  auto* parser = text->GetComponent<GLR_Parser>();
  // The capture starts after the text is set, so the strict check below concerns what is logged
  // from Parse onwards.
  LogCapture log;
  parser->Parse();
  EXPECT_EQ(Describe(parser->ParsedText), c.entries) << c.text;
  // An empty fragment is a strict demand here: one unexpected log line fails the case and is
  // printed with it.
  if (c.log.empty())
    EXPECT_TRUE(log.lines().empty()) << c.text << ": " << (log.lines().empty() ? "" : log.lines()[0].text);
  else
    EXPECT_TRUE(log.Contains(c.log)) << c.text;
}

// Positions in the messages count from 0 and include tag characters: in "a<b<c>d" the second '<'
// is character 3. The inner '<' is dropped, giving the tag "bc". A stray '>' does not split its
// run, so "A->B" stays one entry, and "<>" still yields a tag, with empty text.
INSTANTIATE_TEST_SUITE_P(
    Cases, RichTextParserTest,
    ::testing::Values(ParseCase{"", "", ""}, ParseCase{"abc", "T'abc'", ""},
                      ParseCase{"<b>x</b>", "C1'b' T'x' C1'/b'", ""},
                      ParseCase{"ab<wave:1,2>cd</wave>", "T'ab' C2'wave:1,2' T'cd' C3'/wave'", ""},
                      ParseCase{"<jitter>x</jitter>y", "C4'jitter' T'x' C5'/jitter' T'y'", ""},
                      ParseCase{"a<none>b", "T'a' C0'none' T'b'", ""},
                      // A tag left open at the end is dropped.
                      ParseCase{"ab<b", "T'ab'", ""},
                      // A '<' inside a tag is logged and skipped; the tag goes on.
                      ParseCase{"a<b<c>d", "T'a' C1'bc' T'd'",
                                "Error at character 3 : in opening tag - you must close the previous < "
                                "before opening another tag"},
                      // A '>' outside a tag is logged and kept as text, also at the end of the text.
                      ParseCase{"A->B", "T'A->B'", "Error at character 2 : no opening <"},
                      ParseCase{"AB>", "T'AB>'", "Error at character 2 : no opening <"},
                      ParseCase{"<b>>x", "C1'b' T'>x'", "Error at character 3 : no opening <"},
                      // Indices count characters, not bytes.
                      ParseCase{"中文>", "T'中文>'", "Error at character 2 : no opening <"},
                      ParseCase{"<>", "C1''", ""},
                      ParseCase{"你好<wave:5,0,-5,1,0,.01>世界</wave>。",
                                "T'你好' C2'wave:5,0,-5,1,0,.01' T'世界' C3'/wave' T'。'", ""}));

// With no label on the object there is no text to read, and Parse must return with an empty list.
TEST_F(RichTextTest, ParserWithoutLabelFindsNothing) {
  engine::Object* o = world.CreateObject("Bare");
  auto* parser = o->AddComponent<GLR_Parser>();
  parser->Parse();
  EXPECT_TRUE(parser->ParsedText.empty());
}

// Zero and unset are different states. An unset coefficient is later replaced by the animator's
// default, whereas a zero is used as it stands. The value is compared with ==, so it cannot be a
// NaN.
TEST_F(RichTextTest, TextRunsCarryUnsetCoefficients) {
  engine::Text* text = MakeLabel(true, false);
  text->SetText("a<b>c");
  auto* parser = text->GetComponent<GLR_Parser>();
  parser->Parse();
  ASSERT_EQ(parser->ParsedText.size(), 3u);
  for (int i = 0; i < Coefficients::kCount; ++i) {
    EXPECT_EQ(parser->ParsedText[0][i], GLR_Parser::DefaultValue);
    EXPECT_EQ(parser->ParsedText[1][i], 0.0f);  // a tag without ':'
  }
}

struct CommandCase {
  std::string command;
  Codewords codeword;
  // Every row must give all six values, since the test indexes this vector up to
  // Coefficients::kCount without checking its size.
  std::vector<float> coefficients;  // six
  std::string log;
};

// ProcessCommand takes the tag's inside as a string, so these cases need only a parser on a bare
// object, with no label.
class RichTextCommandTest : public RichTextTest, public ::testing::WithParamInterface<CommandCase> {};

// Short name for the unset marker, to keep the rows of the table readable.
constexpr float U = GLR_Parser::DefaultValue;

TEST_P(RichTextCommandTest, ReadsWordAndNumbers) {
  const CommandCase& c = GetParam();
  engine::Object* o = world.CreateObject("P");
  auto* parser = o->AddComponent<GLR_Parser>();
  LogCapture log;
  Command result;
  parser->ProcessCommand(c.command, result);
  EXPECT_EQ(result.Codeword, c.codeword) << c.command;
  for (int i = 0; i < Coefficients::kCount; ++i)
    EXPECT_FLOAT_EQ(result[i], c.coefficients[size_t(i)]) << c.command << " #" << i;
  if (c.log.empty())
    EXPECT_TRUE(log.lines().empty()) << c.command;
  else
    EXPECT_TRUE(log.Contains(c.log)) << c.command;
}

// A colon decides the starting state: without one all six are 0, with one they begin unset. A
// single argument is not read, so "wave:5" and "wave:" leave everything unset and log nothing.
// Arguments past the sixth are logged and dropped, and a second colon ends the list, so "1,2:3,4"
// gives only 1 and 2. Numbers must be finite and fill the whole argument: "3abc" is not taken as
// 3. Words are case-sensitive.
INSTANTIATE_TEST_SUITE_P(
    Cases, RichTextCommandTest,
    ::testing::Values(
        CommandCase{"wave", Codewords::wave, {0, 0, 0, 0, 0, 0}, ""},
        CommandCase{"/wave", Codewords::_wave, {0, 0, 0, 0, 0, 0}, ""},
        CommandCase{"jitter", Codewords::jitter, {0, 0, 0, 0, 0, 0}, ""},
        CommandCase{"/jitter", Codewords::_jitter, {0, 0, 0, 0, 0, 0}, ""},
        CommandCase{"none", Codewords::none, {0, 0, 0, 0, 0, 0}, ""},
        CommandCase{"b", Codewords::built_in, {0, 0, 0, 0, 0, 0}, ""},
        CommandCase{"_wave", Codewords::built_in, {0, 0, 0, 0, 0, 0}, ""},
        CommandCase{"Wave", Codewords::built_in, {0, 0, 0, 0, 0, 0}, ""},
        CommandCase{"color=#FF0000", Codewords::built_in, {0, 0, 0, 0, 0, 0}, ""},
        CommandCase{" wave : 5, 0, -5, 1, 0, .01", Codewords::wave, {5, 0, -5, 1, 0, 0.01f}, ""},
        CommandCase{"wave:5", Codewords::wave, {U, U, U, U, U, U}, ""},
        CommandCase{"wave:", Codewords::wave, {U, U, U, U, U, U}, ""},
        CommandCase{"jitter:1,2,3", Codewords::jitter, {1, 2, 3, U, U, U}, ""},
        CommandCase{"wave:1,2,3,4,5,6,7", Codewords::wave, {1, 2, 3, 4, 5, 6}, "TOO MANY INPUT ARGS!"},
        CommandCase{"wave:1,2:3,4", Codewords::wave, {1, 2, U, U, U, U}, ""},
        CommandCase{"wave: +1 , 2e1 ", Codewords::wave, {1, 20, U, U, U, U}, ""},
        // Not a number: logged, and that coefficient stays unset.
        CommandCase{"wave:1,x,3", Codewords::wave, {1, U, 3, U, U, U}, "is not a number: 'x'"},
        CommandCase{"wave:1,,3", Codewords::wave, {1, U, 3, U, U, U}, "is not a number"},
        CommandCase{"wave:nan,inf", Codewords::wave, {U, U, U, U, U, U}, "is not a number"},
        CommandCase{"wave:1,2,3abc", Codewords::wave, {1, 2, U, U, U, U}, "is not a number: '3abc'"}));

// The closing words are spelled with a slash, while their enumerators start with an underscore. An
// unmatched word also returns 1, the value for ordinary tags, so there is no separate error
// result.
TEST(GLRParserCodewords, MatchesWithSlashes) {
  EXPECT_EQ(GLR_Parser::FindCodewordMatch("none"), 0);
  EXPECT_EQ(GLR_Parser::FindCodewordMatch("built/in"), 1);
  EXPECT_EQ(GLR_Parser::FindCodewordMatch("wave"), 2);
  EXPECT_EQ(GLR_Parser::FindCodewordMatch("/wave"), 3);
  EXPECT_EQ(GLR_Parser::FindCodewordMatch("jitter"), 4);
  EXPECT_EQ(GLR_Parser::FindCodewordMatch("/jitter"), 5);
  // The lookup does not trim. ProcessCommand accepts " wave " only because it strips the spaces
  // from the word first.
  EXPECT_EQ(GLR_Parser::FindCodewordMatch(" wave"), 1);
}

}  // namespace
}  // namespace richtexttest
