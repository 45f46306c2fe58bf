// The animator: the shown text and its ranges, the letter-by-letter reveal, and the wave and jitter vertices.
#include <cmath>

#include "engine/platform/platform.h"
#include "engine/textanim/text_animator.h"
#include "richtext_test_util.h"
#include "story/richtext/GLR_Testing.h"

namespace richtexttest {
namespace {

using engine::LogCapture;

// The label, its parser and its animator sit on one object in the fixture's world. Both pointers
// are borrowed from that world and are null until SetUp has run.
class RichTextAnimatorTest : public RichTextTest {
 protected:
  void SetUp() override {
    // The base SetUp registers the engine and rich-text types, so it comes before the label and
    // its components are created.
    RichTextTest::SetUp();
    text = MakeLabel();
    animator = text->GetComponent<GlyphraAnimator>();
  }
  // The shown text is set whole at once and the reveal only raises this limit, so progress is read
  // here and not from the text. It is a limit, not a count: with the reveal off it can exceed the
  // number of laid-out characters.
  int Visible() { return text->label().maxVisibleCharacters(); }

  engine::Text* text = nullptr;
  GlyphraAnimator* animator = nullptr;
};

// Start 17 is the length of "You just made me " and the end is exclusive, so "look" is [17, 21).
// The bold, color and size tags stay in the shown text but take up no index.
TEST_F(RichTextAnimatorTest, SampleSentenceKeepsOrdinaryTagsAndCountsRangesOverTextOnly) {
  GLR_Testing sample;
  animator->SetEnableTypewriterEffect(false);
  animator->DisplaySentence(sample._sentence);
  EXPECT_EQ(text->text(),
            "You just made me <b><color=orange><size=200%>look</b><color=white><size=100%> over there "
            "<size=200%>...<size=100%> and I saw a <b><color=yellow><size=150%>SUPER <color=blue>SCARY</b>"
            "<color=white>ghost!");
  EXPECT_EQ(animator->untaggedText(), text->text());
  const auto& ranges = animator->textAnimations();
  ASSERT_EQ(ranges.size(), 2u);
  EXPECT_EQ(ranges[0].AnimationType, AnimationType::Wave);
  EXPECT_EQ(ranges[0].StartIndex, 17);
  EXPECT_EQ(ranges[0].EndIndex, 21);
  // Index order: amplitude, x and y time factors, then the factor on the laid-out coordinate and
  // its x and y phase factors. The sample wave thus swings y by up to 5 and leaves x in place.
  const float wave[] = {5, 0, -5, 1, 0, 0.01f};
  const float jitter[] = {1, 3, 2, 1, 0, 0};
  for (int i = 0; i < 6; ++i) {
    EXPECT_FLOAT_EQ(ranges[0][i], wave[i]);
    EXPECT_FLOAT_EQ(ranges[1][i], jitter[i]);
  }
  EXPECT_EQ(ranges[1].AnimationType, AnimationType::Jitter);
  // The label's own tag reading gives the same character indices.
  EXPECT_EQ(Slice(*text, ranges[0].StartIndex, ranges[0].EndIndex), "look");
  // A color tag stands between the two words. It adds nothing to the indices, so the range is 11
  // long, counting the space.
  EXPECT_EQ(Slice(*text, ranges[1].StartIndex, ranges[1].EndIndex), "SUPER SCARY");
  // With the reveal off the limit is the shown text's length, tags included.
  EXPECT_EQ(Visible(), int(engine::CountCodePoints(text->text())));
}

struct RangeCase {
  std::string sentence;
  std::string shown;
  std::vector<TextAnimation> ranges;  // only type, start and end are compared
  // An empty string skips the log check, so such a case does not claim that nothing was logged.
  std::string log;
};

class RichTextRangeTest : public RichTextAnimatorTest, public ::testing::WithParamInterface<RangeCase> {};

// Start is inclusive and end exclusive, both counted in characters of the shown text with its tags
// left out.
TextAnimation R(AnimationType type, int start, int end) {
  TextAnimation r;
  r.AnimationType = type;
  r.StartIndex = start;
  r.EndIndex = end;
  return r;
}

TEST_P(RichTextRangeTest, BuildsShownTextAndRanges) {
  const RangeCase& c = GetParam();
  LogCapture log;
  animator->DisplaySentence(c.sentence);
  EXPECT_EQ(text->text(), c.shown) << c.sentence;
  const auto& got = animator->textAnimations();
  // A count mismatch has to stop the test here, because the loop below indexes the expected ranges
  // by the size of the actual ones.
  ASSERT_EQ(got.size(), c.ranges.size()) << c.sentence;
  for (size_t i = 0; i < got.size(); ++i) {
    EXPECT_EQ(got[i].AnimationType, c.ranges[i].AnimationType) << c.sentence;
    EXPECT_EQ(got[i].StartIndex, c.ranges[i].StartIndex) << c.sentence;
    EXPECT_EQ(got[i].EndIndex, c.ranges[i].EndIndex) << c.sentence;
  }
  if (!c.log.empty()) {
    EXPECT_TRUE(log.Contains(c.log)) << c.sentence;
  }
}

// Ordinary tags pass through to the label, while none, wave and jitter tags are taken out. In
// "<b>ab</b><wave>cd</wave>" the letters a and b are 0 and 1, so the wave is [2, 4). In the
// Chinese row one character precedes the jitter, so it starts at 1 although that character takes
// three bytes in UTF-8.
INSTANTIATE_TEST_SUITE_P(
    Cases, RichTextRangeTest,
    ::testing::Values(
        RangeCase{"plain", "plain", {}, ""}, RangeCase{"", "", {}, ""}, RangeCase{"a<none>b", "ab", {}, ""},
        RangeCase{"<b>ab</b><wave>cd</wave>", "<b>ab</b>cd", {R(AnimationType::Wave, 2, 4)}, ""},
        RangeCase{"你<jitter:1,2,3,1,0,0>好世</jitter>界", "你好世界", {R(AnimationType::Jitter, 1, 3)}, ""},
        // A new opening replaces the open range; either closing word closes it.
        RangeCase{"<wave>a<jitter>b</wave>c", "abc", {R(AnimationType::Jitter, 1, 2)}, ""},
        RangeCase{"<wave>ab</jitter>", "ab", {R(AnimationType::Wave, 0, 2)}, ""},
        RangeCase{"<wave>a</wave><wave>b</wave>",
                  "ab",
                  {R(AnimationType::Wave, 0, 1), R(AnimationType::Wave, 1, 2)},
                  ""},
        // A range never closed is not kept; a closing with nothing open is logged and ignored.
        RangeCase{"<wave>abc", "abc", {}, ""},
        RangeCase{"ab</wave>c</wave>", "abc", {}, "closes no open wave or jitter"},
        // Not a number: logged, shown anyway with the default for that coefficient.
        RangeCase{"<wave:1,x,3,1,0,0>ab</wave>", "ab", {R(AnimationType::Wave, 0, 2)}, "is not a number"}));

// Each default has its own value, so a coefficient filled from the wrong field shows up. A single
// number after the colon is not read, which is why "wave:7" gives 11 first and not 7. Three
// numbers are kept and the other three filled in, and the "x" in second place becomes 12 while its
// neighbours stay.
TEST_F(RichTextAnimatorTest, UnsetCoefficientsTakeTheAnimatorDefaults) {
  animator->_defaultAmplitudeMultiplier_CurrCoord = 11;
  animator->_default_X_FrequencyMultiplier_CurrCoord = 12;
  animator->_default_Y_FrequencyMultiplier_CurrCoord = 13;
  animator->_defaultAmplitudeMultiplier_PrevCoord = 14;
  animator->_default_X_FrequencyMultiplier_PrevCoord = 15;
  animator->_default_Y_FrequencyMultiplier_PrevCoord = 16;
  animator->DisplaySentence("<wave:7>ab</wave><jitter:1,2,3>cd</jitter><wave:1,x,3,4,5,6>e</wave>");
  const auto& r = animator->textAnimations();
  ASSERT_EQ(r.size(), 3u);
  const float one[] = {11, 12, 13, 14, 15, 16};
  const float three[] = {1, 2, 3, 14, 15, 16};
  const float bad[] = {1, 12, 3, 4, 5, 6};
  for (int i = 0; i < 6; ++i) {
    EXPECT_EQ(r[0][i], one[i]);
    EXPECT_EQ(r[1][i], three[i]);
    EXPECT_EQ(r[2][i], bad[i]);
  }
}

// Without a parser the label ends up empty; it does not fall back to showing the raw sentence with
// its tags. Without a label the animator's own copy of the text stays empty as well.
TEST_F(RichTextAnimatorTest, MissingPartsShowAnEmptySentenceWithALogLine) {
  engine::Text* noParser = MakeLabel(false, true, "NoParser");
  LogCapture log;
  noParser->GetComponent<GlyphraAnimator>()->DisplaySentence("<wave>ab</wave>");
  EXPECT_EQ(noParser->text(), "");
  EXPECT_TRUE(log.Contains("no GLR_Parser"));

  engine::Object* bare = world.CreateObject("NoLabel");
  bare->AddComponent<GLR_Parser>();
  auto* lone = bare->AddComponent<GlyphraAnimator>();
  lone->DisplaySentence("<wave>ab</wave>");
  EXPECT_TRUE(lone->untaggedText().empty());
  EXPECT_TRUE(log.Contains("no text label"));
  // Frames run after the failed calls, so the per-frame updates of both incomplete animators are
  // exercised too.
  world.StepFrames(3);
}

// Reveal timings: visible limit after a number of frames (60 per second, waits in game time).
struct RevealCase {
  std::string sentence;
  // Entries must be in ascending frame order and not lie past endFrame. The test waits for one
  // entry at a time, so a misplaced one is never reached and the final count check fails.
  std::vector<std::pair<int, int>> limits;  // frame, visible limit
  int endFrame;                             // the frame in which the reveal ends
};

class RichTextRevealTest : public RichTextAnimatorTest, public ::testing::WithParamInterface<RevealCase> {};

// Frame n means the state after n steps. Frame 0 is checked before any step, which shows that the
// first letter appears inside DisplaySentence itself.
TEST_P(RichTextRevealTest, RevealsLetterByLetter) {
  const RevealCase& c = GetParam();
  animator->DisplaySentence(c.sentence);
  int frame = 0;
  size_t next = 0;
  while (frame <= c.endFrame) {
    if (next < c.limits.size() && c.limits[next].first == frame) {
      EXPECT_EQ(Visible(), c.limits[next].second) << c.sentence << " at frame " << frame;
      ++next;
    }
    // This pins the end to one exact frame: still revealing at endFrame - 1, finished at endFrame.
    // With endFrame 0, as for the empty sentence, the reveal must never be seen running.
    EXPECT_EQ(animator->revealing(), frame < c.endFrame) << c.sentence << " at frame " << frame;
    world.Step();
    ++frame;
  }
  EXPECT_EQ(next, c.limits.size());
  // The whole text is visible once the reveal is over.
  EXPECT_GE(Visible(), text->label().textInfo().characterCount) << c.sentence;
}

// The wait after the last character counts too, so "ab" shows b at frame 3 and ends at 6. In
// "<b>ab</b>" the opening tag takes frame 0, a appears at 1, b at 4, and the closing tag runs from
// 7 to 8. In "Hi... there" the dots appear at 6, 36 and 66, the space at 96, and five more letters
// at 3 frames each lead to 114.
INSTANTIATE_TEST_SUITE_P(
    Cases, RichTextRevealTest,
    ::testing::Values(
        // Letters 0.05 s (3 frames) apart; the dot then waits 0.5 s (30 frames).
        RevealCase{"abcde.", {{0, 1}, {2, 1}, {3, 2}, {12, 5}, {14, 5}, {15, 6}, {44, 6}}, 45},
        RevealCase{"ab", {{0, 1}, {3, 2}}, 6}, RevealCase{"你好", {{0, 1}, {3, 2}}, 6},
        // An ordinary tag costs one frame.
        RevealCase{"<b>ab</b>", {{0, 0}, {1, 1}, {3, 1}, {4, 2}, {7, 2}}, 8},
        // Dots between letters and runs of dots reveal one character each.
        RevealCase{"3.5", {{0, 1}, {3, 2}, {32, 2}, {33, 3}}, 36},
        RevealCase{"...", {{0, 1}, {30, 2}, {60, 3}}, 90},
        RevealCase{"Hi... there", {{0, 1}, {3, 2}, {6, 3}, {36, 4}, {66, 5}, {96, 6}}, 114},
        RevealCase{"", {{0, 0}}, 0}));

TEST_F(RichTextAnimatorTest, RevealOffShowsEverythingAtOnceAndRangesStillAnimate) {
  if (!HasFont()) GTEST_SKIP() << "no interface font";
  animator->SetEnableTypewriterEffect(false);
  animator->DisplaySentence("<wave:5,0,-5,1,0,.01>ab</wave>cd");
  EXPECT_EQ(Visible(), 4);
  // LaidOut returns a copy, so the unmoved positions survive the step, which writes new ones into
  // the label's mesh.
  const std::vector<glm::vec3> base = LaidOut(*text);
  world.Step();
  // Each glyph has four vertices: 1 belongs to 'a' inside the range, and 9 is in the third quad,
  // 'c'.
  EXPECT_NE(text->label().textInfo().meshInfo[0].vertices[1].y, base[1].y);
  EXPECT_EQ(text->label().textInfo().meshInfo[0].vertices[9], base[9]);  // 'c' is outside the range
}

// Letters come at frames 0, 3 and 6, hence 3 after six steps. The final 60 frames are more than
// the old sentence needed, so an old reveal still running would have pushed the limit past 2.
TEST_F(RichTextAnimatorTest, NewSentenceEndsThePreviousReveal) {
  animator->DisplaySentence("abcdef");
  world.StepFrames(6);
  EXPECT_EQ(Visible(), 3);
  animator->DisplaySentence("xy");
  EXPECT_EQ(Visible(), 1);
  world.StepFrames(60);
  EXPECT_EQ(Visible(), 2);
}

// Thirty frames would normally reveal the whole sentence. Once time runs again the second letter
// needs its full three frames, so the stopped frames did not count towards the wait.
TEST_F(RichTextAnimatorTest, RevealStandsStillWhileGameTimeIsStopped) {
  animator->DisplaySentence("abcdef");
  world.time.timeScale = 0.0f;
  world.StepFrames(30);
  EXPECT_EQ(Visible(), 1);
  world.time.timeScale = 1.0f;
  world.StepFrames(3);
  EXPECT_EQ(Visible(), 2);
}

// No reveal runs on an inactive object, so the limit jumps to the full length within the call and
// a log line reports it.
TEST_F(RichTextAnimatorTest, InactiveLabelShowsTheSentenceWhole) {
  text->object().SetActive(false);
  LogCapture log;
  animator->DisplaySentence("abc");
  EXPECT_EQ(Visible(), 3);
  EXPECT_TRUE(log.Contains("inactive"));
}

// Vertex motion for a fixed game time: the first frame runs at t = 1/60 s.
class RichTextVertexTest : public RichTextAnimatorTest {
 protected:
  void SetUp() override {
    RichTextAnimatorTest::SetUp();
    // Without a font there are no glyph quads to compare. A skip in SetUp also keeps the test body
    // from running, so the tests below need no check of their own.
    if (!HasFont()) GTEST_SKIP() << "no interface font";
    animator->SetEnableTypewriterEffect(false);
  }
  // This is a reference to the live mesh, not a copy like LaidOut's, so tests fetch it again after
  // stepping.
  const std::vector<glm::vec3>& Now() { return text->label().textInfo().meshInfo.at(0).vertices; }
};

TEST_F(RichTextVertexTest, WaveMovesOnlyYForTheSampleNumbers) {
  animator->DisplaySentence("x<wave : 5, 0, -5, 1, 0, .01>look</wave>y");
  const std::vector<glm::vec3> base = LaidOut(*text);
  ASSERT_EQ(base.size(), 24u);  // six glyphs
  for (int frame = 1; frame <= 3; ++frame) {
    world.Step();
    const float t = float(world.time.time);
    const auto& v = Now();
    for (size_t i = 0; i < v.size(); ++i) {
      // 'x' owns vertices 0 to 3, "look" 4 to 19 and 'y' 20 to 23.
      const bool inRange = i >= 4 && i < 20;
      if (!inRange) {
        EXPECT_EQ(v[i], base[i]) << i;
        continue;
      }
      // Always from the laid-out place, never from the last frame's.
      EXPECT_FLOAT_EQ(v[i].x, base[i].x) << i;
      // The x time factor and x phase factor are both 0, so x gets 5 * sin(0) = 0 and keeps its
      // place. Only y has a moving term, and its swing cannot exceed the amplitude of 5.
      EXPECT_NEAR(v[i].y, base[i].y + 5.0f * std::sin(-5.0f * t + base[i].y * 0.01f), 1e-4) << i;
      EXPECT_LE(std::fabs(v[i].y - base[i].y), 5.0f + 1e-4f);
    }
  }
  // What is drawn is what was written.
  EXPECT_EQ(text->label().drawMeshes()[0].vertices, Now());
}

// Here no coefficient is 0 or 1 and the x and y factors differ, so swapped or ignored ones change
// the result. The fourth number scales the laid-out coordinate itself, halving it here.
TEST_F(RichTextVertexTest, WaveFollowsTheFormulaForEveryCoefficient) {
  animator->DisplaySentence("<wave:3,2,4,0.5,0.02,0.03>ab</wave>");
  const std::vector<glm::vec3> base = LaidOut(*text);
  world.Step();
  const float t = float(world.time.time);
  const auto& v = Now();
  for (size_t i = 0; i < v.size(); ++i) {
    EXPECT_NEAR(v[i].x, base[i].x * 0.5f + 3.0f * std::sin(t * 2.0f + base[i].x * 0.02f), 1e-3) << i;
    EXPECT_NEAR(v[i].y, base[i].y * 0.5f + 3.0f * std::sin(t * 4.0f + base[i].y * 0.03f), 1e-3) << i;
    EXPECT_EQ(v[i].z, 0.0f);
  }
}

// A tag with no colon carries six zeros, not unset values, so the animator's defaults are not
// used. The factor on the laid-out coordinate is then 0 as well, and every vertex of 'a' and 'c'
// collapses to zero.
TEST_F(RichTextVertexTest, TagWithoutNumbersPutsItsRangeAtTheOrigin) {
  animator->DisplaySentence("<jitter>a</jitter>b<wave>c</wave>");
  world.Step();
  const auto& v = Now();
  ASSERT_EQ(v.size(), 12u);
  for (size_t i : {0, 1, 2, 3, 8, 9, 10, 11}) EXPECT_EQ(v[i], glm::vec3(0.0f)) << i;
  EXPECT_NE(v[4], glm::vec3(0.0f));
}

TEST_F(RichTextVertexTest, JitterStaysWithinItsBoundsWithFreshNumbersPerVertex) {
  // A fixed seed makes the random offsets repeatable from run to run.
  engine::Random::Get().Seed(7);
  animator->DisplaySentence("<jitter:2,3,4,1,0,0>abcd</jitter>");
  const std::vector<glm::vec3> base = LaidOut(*text);
  world.Step();
  const auto& v = Now();
  ASSERT_EQ(v.size(), 16u);
  bool distinct = false;
  for (size_t i = 0; i < v.size(); ++i) {
    // The bound is amplitude times the axis factor: 2 * 3 = 6 for x and 2 * 4 = 8 for y.
    EXPECT_LE(std::fabs(v[i].x - base[i].x), 2.0f * 3.0f + 1e-4f) << i;
    EXPECT_LE(std::fabs(v[i].y - base[i].y), 2.0f * 4.0f + 1e-4f) << i;
    // The first vertex of each glyph is skipped, so neighbours are compared within one glyph only.
    // A glyph shifted as a whole would give equal offsets and leave the flag false.
    if (i % 4 && std::fabs((v[i].x - base[i].x) - (v[i - 1].x - base[i - 1].x)) > 1e-3f) distinct = true;
  }
  EXPECT_TRUE(distinct) << "the vertices of a glyph move apart";
}

TEST_F(RichTextVertexTest, OnlyRevealedCharactersMove) {
  // SetUp switched the reveal off, so it has to be turned on again here. The second letter appears
  // at frame 3, before the check after four frames.
  animator->SetEnableTypewriterEffect(true);
  animator->DisplaySentence("<wave:5,0,-5,1,0,.01>abcd</wave>");
  world.Step();
  EXPECT_EQ(Now().size(), 4u);  // one glyph revealed: one quad
  world.StepFrames(3);
  EXPECT_EQ(Now().size(), 8u);
}

// Setting the label directly bypasses the animator, which still holds the range [0, 8) while only
// two glyphs exist. The update must stop at the real character count, or it would index past the
// mesh.
TEST_F(RichTextVertexTest, ShorterTextOnTheLabelLeavesRangesPastItsEndAlone) {
  animator->DisplaySentence("<wave:5,0,-5,1,0,.01>abcdefgh</wave>");
  text->SetText("ab");
  world.StepFrames(2);
  EXPECT_EQ(Now().size(), 8u);
}

TEST_F(RichTextVertexTest, TextAnimationWritesOnTopOfTheWave) {
  auto* fade = text->object().AddComponent<engine::TextAnimator>();
  engine::TextAnimSlot slot;
  engine::TextAnimSequence alpha;
  alpha.property = engine::TextAnimSequence::Property::Alpha;
  alpha.from = glm::vec3(0.0f);
  alpha.to = glm::vec3(1.0f);
  alpha.duration = 2.0f;
  alpha.characterDuration = 2.0f;
  slot.sequences.push_back(alpha);
  fade->slots.push_back(slot);
  animator->DisplaySentence("<wave:5,0,-5,1,0,.01>ab</wave>");
  const std::vector<glm::vec3> base = LaidOut(*text);
  // The fade starts at game time 0, so after 30 frames 0.5 s of its 2 s have passed: 255 * 0.25 is
  // about 64. The drawn mesh must show both the moved y and this alpha, so neither effect may
  // overwrite the other.
  fade->Play(0);
  world.StepFrames(30);  // t = 0.5: a quarter of the fade
  const float t = float(world.time.time);
  ASSERT_FALSE(text->label().drawMeshes().empty());
  const auto& mesh = text->label().drawMeshes()[0];
  ASSERT_EQ(mesh.vertices.size(), 8u);  // two glyph quads, each vertex checked below
  ASSERT_EQ(base.size(), mesh.vertices.size());
  for (size_t i = 0; i < mesh.vertices.size(); ++i) {
    EXPECT_NEAR(mesh.vertices[i].y, base[i].y + 5.0f * std::sin(-5.0f * t + base[i].y * 0.01f), 1e-4) << i;
    EXPECT_NEAR(mesh.colors32[i].a, 64, 1) << i;
  }
}

TEST_F(RichTextAnimatorTest, TestComponentShowsItsSentenceOnceUntilChanged) {
  engine::Object* o = world.CreateObject("Tester");
  auto* tester = o->AddComponent<GLR_Testing>();
  tester->_glrAnimator = animator;
  tester->_useTypewriterEffect = false;
  tester->_sentence = "<wave>ab</wave>";
  tester->_initiateOnStart = true;
  world.Step();
  EXPECT_EQ(text->text(), "ab");
  // A marker text: if the component showed its sentence again, the marker would be replaced by
  // "ab".
  text->SetText("changed");
  tester->SetTest(true);
  world.Step();
  EXPECT_EQ(text->text(), "changed");  // already done
  tester->_sentence = "cd";
  world.Step();
  // The flag is false again here, so setting it below is a new request, and the changed sentence
  // lets it through.
  EXPECT_FALSE(tester->Test());
  tester->SetTest(true);
  world.Step();
  EXPECT_EQ(text->text(), "cd");
  // The reveal is on for a new animator, so false here shows that the component passed its own
  // setting on.
  EXPECT_FALSE(animator->EnableTypewriterEffect());
}

}  // namespace
}  // namespace richtexttest
