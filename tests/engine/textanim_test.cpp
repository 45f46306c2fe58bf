// The text-animation stand-in: the finished event in every case, and per-character offset, alpha and scale.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/register.h"
#include "engine/scene/world.h"
#include "engine/textanim/register.h"
#include "engine/textanim/text_animator.h"
#include "engine/ui/graphic.h"
#include "engine/ui/register.h"

namespace {

using namespace engine;

// `perChar` becomes the sequence's `characterDuration`, the stretch of time one character's own
// change takes, while `duration` covers the sequence over the whole text. With 1.0 and 0.5 over
// three characters the starts are spread across the remaining 0.5 s: 0, 0.25 and 0.5.
TextAnimSequence Seq(TextAnimSequence::Property p, glm::vec3 from, glm::vec3 to, float duration,
                     float perChar) {
  TextAnimSequence s;
  s.property = p;
  s.from = from;
  s.to = to;
  s.duration = duration;
  s.characterDuration = perChar;
  return s;
}

// Each test fills slots, plays one and steps the world by whole frames, 60 to the second, so 0.5 s
// is 30 frames. `finished` counts the calls of the one listener added in SetUp, which is how the
// tests tell no event, one event and a repeated event apart.
class TextAnimTest : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterEngineTypes();
    RegisterUiTypes();
    RegisterTextAnimTypes();
    Screen::Get().SetSize(1920, 1080);
    Object* o = world.CreateObject("Label");
    o->AddComponent<RectTransform>()->SetSizeDelta({4000.0f, 400.0f});
    text = o->AddComponent<Text>();
    text->SetText("abc");
    anim = o->AddComponent<TextAnimator>();
    anim->onFinished.Add([this] { ++finished; });
  }
  // Slots are numbered in the order they are added, so the first call makes the slot that Play(0)
  // plays.
  void AddSlot(std::vector<TextAnimSequence> sequences) {
    TextAnimSlot slot;
    slot.sequences = std::move(sequences);
    anim->slots.push_back(slot);
  }
  // Looks the mesh up on each call, so a test should call it again after stepping. `at` throws
  // when the label has no mesh at all.
  const MeshInfo& Drawn() { return text->label().drawMeshes().at(0); }
  // Only the tests that read vertices depend on a font; the finished event is timed without one.
  static bool HasFont() { return UiFont() != nullptr; }

  World world;
  Text* text = nullptr;
  TextAnimator* anim = nullptr;
  int finished = 0;
};

TEST_F(TextAnimTest, FinishesWhenTheLongestSequenceEnds) {
  AddSlot({Seq(TextAnimSequence::Property::Alpha, glm::vec3(0), glm::vec3(1), 0.5f, 0.1f),
           Seq(TextAnimSequence::Property::Scale, glm::vec3(0), glm::vec3(1), 1.0f, 0.1f)});
  anim->Play(0);
  EXPECT_TRUE(anim->isPlaying());
  // The alpha sequence is over at frame 30, but the scale one runs to frame 60, and at frame 59
  // nothing has been reported yet.
  world.StepFrames(59);
  EXPECT_EQ(finished, 0);
  world.Step();
  EXPECT_EQ(finished, 1);
  EXPECT_FALSE(anim->isPlaying());
  world.StepFrames(30);
  EXPECT_EQ(finished, 1);
}

TEST_F(TextAnimTest, DurationsSetWhilePlayingMoveTheFinish) {
  AddSlot({Seq(TextAnimSequence::Property::Alpha, glm::vec3(0), glm::vec3(1), 5.0f, 0.1f)});
  anim->Play(0);
  // Acts on the play already under way: 5 s would need 300 frames, and now it ends at frame 30.
  anim->SetDuration(0.5f);
  EXPECT_FLOAT_EQ(anim->length(), 0.5f);
  EXPECT_EQ(anim->slots[0].sequences[0].duration, 5.0f);  // the authored slot stays as it was
  world.StepFrames(29);
  EXPECT_EQ(finished, 0);
  world.Step();
  EXPECT_EQ(finished, 1);
}

// Whatever there is to play, the finished event comes exactly once.
struct AlwaysCase {
  const char* what;
  int slots;  // empty slots to add
  // Handed to Play as it is, so it may be negative or past the last slot.
  int play;
  std::string text;
  // The count is first read after this many frames, so an event raised inside Play itself is
  // counted too.
  int framesUntilFinished;
};

// The fixture already derives from ::testing::Test, so the parameter comes in through
// WithParamInterface; TestWithParam would bring a second Test base.
class TextAnimAlwaysFinishes : public TextAnimTest, public ::testing::WithParamInterface<AlwaysCase> {};

TEST_P(TextAnimAlwaysFinishes, Once) {
  const AlwaysCase& c = GetParam();
  for (int i = 0; i < c.slots; ++i) AddSlot({});
  text->SetText(c.text);
  LogCapture log;
  anim->Play(c.play);
  world.StepFrames(c.framesUntilFinished);
  EXPECT_EQ(finished, 1) << c.what;
  // Ten more frames would bring out a second event.
  world.StepFrames(10);
  EXPECT_EQ(finished, 1) << c.what;
}

INSTANTIATE_TEST_SUITE_P(Cases, TextAnimAlwaysFinishes,
                         ::testing::Values(AlwaysCase{"no slots", 0, 0, "abc", 1},
                                           AlwaysCase{"slot out of range", 1, 3, "abc", 1},
                                           AlwaysCase{"negative slot", 1, -1, "abc", 1},
                                           AlwaysCase{"slot without sequences", 1, 0, "abc", 1},
                                           AlwaysCase{"empty text", 1, 0, "", 1}));

TEST_F(TextAnimTest, EmptyTextStillTakesTheSequenceTime) {
  text->SetText("");
  AddSlot({Seq(TextAnimSequence::Property::Alpha, glm::vec3(0), glm::vec3(1), 0.25f, 0.1f)});
  anim->Play(0);
  // 0.25 s is 15 frames, so frame 14 is the last one without the event. The time comes from the
  // sequence and not from the number of characters, which is zero here.
  world.StepFrames(14);
  EXPECT_EQ(finished, 0);
  world.Step();
  EXPECT_EQ(finished, 1);
}

TEST_F(TextAnimTest, CannotRunMeansFinishedAtOnce) {
  AddSlot({Seq(TextAnimSequence::Property::Alpha, glm::vec3(0), glm::vec3(1), 1.0f, 0.1f)});
  anim->SetEnabled(false);
  // A disabled animator raises the event inside Play, with no frame stepped before the check.
  anim->Play(0);
  EXPECT_EQ(finished, 1);
  anim->SetEnabled(true);
  anim->Play(0);
  world.Step();
  anim->object().SetActive(false);  // stopped half way: the listener still hears of it
  EXPECT_EQ(finished, 2);
}

TEST_F(TextAnimTest, StopAndReplayCancelWithoutFinishing) {
  AddSlot({Seq(TextAnimSequence::Property::Alpha, glm::vec3(0), glm::vec3(1), 0.5f, 0.1f)});
  anim->Play(0);
  world.StepFrames(10);
  // Stopped at frame 10 of 30; the 60 frames that follow run well past the old end, so a play that
  // was still alive would show up as an event.
  anim->Stop();
  world.StepFrames(60);
  EXPECT_EQ(finished, 0);
  anim->Play(0);
  world.StepFrames(10);
  anim->Play(0);  // starts over: only this play finishes
  // This is 39 frames after the earlier Play, whose own end would have come at frame 30. The count
  // staying at 0 shows that the second Play replaced it.
  world.StepFrames(29);
  EXPECT_EQ(finished, 0);
  world.Step();
  EXPECT_EQ(finished, 1);
}

// Compares the animated mesh with `base`, a copy by value of the layout taken before anything
// plays, so later changes to the label's mesh cannot reach it. "abc" gives three glyphs of four
// vertices, hence 12, and vertex q * 4 is the first of glyph q.
class TextAnimVertexTest : public TextAnimTest {
 protected:
  void SetUp() override {
    TextAnimTest::SetUp();
    if (!HasFont()) GTEST_SKIP() << "no interface font";
    // No frame has run yet, so the layout is made here for `base` to be read from it.
    text->label().ForceMeshUpdate();
    base = text->label().textInfo().meshInfo.at(0);
    ASSERT_EQ(base.vertices.size(), 12u);
  }
  MeshInfo base;
};

TEST_F(TextAnimVertexTest, AlphaStaggersOverTheCharacters) {
  // Window 0.5 s; the three characters start at 0, 0.25 and 0.5 s.
  AddSlot({Seq(TextAnimSequence::Property::Alpha, glm::vec3(0), glm::vec3(1), 1.0f, 0.5f)});
  anim->Play(0);
  world.StepFrames(15);  // t = 0.25
  const MeshInfo& m = Drawn();
  // The first character is halfway through its 0.5 s window: 0.5 * 255 = 127.5, rounded to 128.
  // The second starts at this very moment and is still at 0.
  EXPECT_EQ(m.colors32[0].a, 128);
  EXPECT_EQ(m.colors32[3].a, 128);
  EXPECT_EQ(m.colors32[4].a, 0);
  EXPECT_EQ(m.colors32[8].a, 0);
  world.StepFrames(30);  // t = 0.75
  EXPECT_EQ(Drawn().colors32[0].a, 255);
  // The second character began at 0.25 s and its window closes at 0.75 s, so it is just complete;
  // the third, begun at 0.5 s, is halfway.
  EXPECT_EQ(Drawn().colors32[4].a, 255);
  EXPECT_EQ(Drawn().colors32[8].a, 128);
  EXPECT_EQ(Drawn().vertices, base.vertices);
}

TEST_F(TextAnimVertexTest, OffsetsDoNotPileUpAcrossFrames) {
  AddSlot({Seq(TextAnimSequence::Property::Offset, glm::vec3(5, 0, 0), glm::vec3(5, 0, 0), 10.0f, 1.0f)});
  anim->Play(0);
  world.StepFrames(20);
  // After 20 frames an offset added to the previous frame's result would have reached 100 instead
  // of 5. Only the first character has started by then, so the other two show that waiting
  // characters already take the `from` value.
  for (size_t i = 0; i < 12; ++i) EXPECT_EQ(Drawn().vertices[i], base.vertices[i] + glm::vec3(5, 0, 0)) << i;
}

TEST_F(TextAnimVertexTest, ScaleKeepsTheGlyphMiddle) {
  AddSlot({Seq(TextAnimSequence::Property::Scale, glm::vec3(0.5f), glm::vec3(0.5f), 10.0f, 1.0f)});
  anim->Play(0);
  world.Step();
  const MeshInfo& m = Drawn();
  for (size_t q = 0; q < 3; ++q) {
    glm::vec3 mid(0), midBase(0);
    for (size_t k = 0; k < 4; ++k) {
      mid += m.vertices[q * 4 + k];
      midBase += base.vertices[q * 4 + k];
    }
    // Both are sums of four corners, so they agree exactly when the glyph's centre has not moved.
    EXPECT_NEAR(glm::distance(mid, midBase), 0.0f, 1e-3f);
    // Corners 1 and 2 are the two ends of one horizontal edge, so their distance in x is the
    // glyph's width.
    const float w = m.vertices[q * 4 + 2].x - m.vertices[q * 4 + 1].x;
    const float wBase = base.vertices[q * 4 + 2].x - base.vertices[q * 4 + 1].x;
    EXPECT_NEAR(w, wBase * 0.5f, 1e-3f);
  }
}

TEST_F(TextAnimVertexTest, LabelGoesBackToItsLayoutWhenItEnds) {
  AddSlot({Seq(TextAnimSequence::Property::Offset, glm::vec3(0, 9, 0), glm::vec3(0, 9, 0), 0.5f, 0.5f)});
  anim->Play(0);
  world.StepFrames(10);
  EXPECT_NE(Drawn().vertices, base.vertices);
  anim->Stop();
  // Stop puts the layout back by itself; no frame is stepped in between.
  EXPECT_EQ(Drawn().vertices, base.vertices);
  anim->Play(0);
  world.StepFrames(30);
  EXPECT_EQ(finished, 1);
  EXPECT_EQ(Drawn().vertices, base.vertices);
}

TEST_F(TextAnimVertexTest, ANewLayoutBecomesTheLookToAnimateFrom) {
  AddSlot({Seq(TextAnimSequence::Property::Offset, glm::vec3(0, 9, 0), glm::vec3(0, 9, 0), 10.0f, 1.0f)});
  anim->Play(0);
  world.Step();
  text->SetText("abcd");  // laid out again: four quads
  world.Step();
  const MeshInfo& m = Drawn();
  ASSERT_EQ(m.vertices.size(), 16u);
  // Only the three glyphs that `base` knows are compared. The added "d" comes after them and does
  // not move them, so a single offset of 9 on the new layout is the whole difference.
  for (size_t i = 0; i < 12; ++i) EXPECT_EQ(m.vertices[i], base.vertices[i] + glm::vec3(0, 9, 0)) << i;
}

}  // namespace
