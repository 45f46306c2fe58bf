// The typewriter: plain and fading output, completion, interruption and its callbacks.
#include "richtext_test_util.h"
#include "story/richtext/Typewriter.h"

namespace richtexttest {
namespace {

// Keeps every state an output ended with.
class Listener final : public engine::Behaviour {
  ENGINE_TYPE(Listener, engine::Behaviour)
 public:
  // Kept in call order, so a test can check both how often the callback ran and which output ended
  // first.
  std::vector<TypewriterState> ends;
  void OnEnd(TypewriterState s) { ends.push_back(s); }
};

class RichTextTypewriterTest : public RichTextTest {
 protected:
  void SetUp() override {
    RichTextTest::SetUp();
    // Parser and animator are left out, so the typewriter alone drives the label's visible limit.
    text = MakeLabel(false, false);
    writer = text->object().AddComponent<Typewriter>();
    listener = world.CreateObject("Listener")->AddComponent<Listener>();
  }
  // Binds the listener object together with its member function.
  Typewriter::OutputEnd Callback() { return {listener, &Listener::OnEnd}; }
  int Visible() { return text->label().maxVisibleCharacters(); }
  // Reads the alpha of the character's first vertex, found through its material's mesh and its
  // vertex index. A character that was not laid out throws from at().
  int Alpha(int character) {
    engine::TextInfo& info = text->label().textInfo();
    const engine::CharInfo& ci = info.characterInfo.at(size_t(character));
    return info.meshInfo[size_t(ci.materialIndex)].colors32[size_t(ci.vertexIndex)].a;
  }
  // Frames until the output ends (or `limit`).
  int FramesToEnd(int limit = 1000) {
    int frames = 0;
    // The limit stops a stuck output from looping forever. An output that has already ended gives
    // 0.
    while (writer->State() == TypewriterState::Outputting && frames < limit) {
      world.Step();
      ++frames;
    }
    return frames;
  }

  engine::Text* text = nullptr;
  Typewriter* writer = nullptr;
  Listener* listener = nullptr;
};

// At 255 per second and 60 frames about four characters fall due per frame, yet only one may
// appear. The first shows inside the call, so five characters take four frames, and the output
// completes in the frame that shows the last.
TEST_F(RichTextTypewriterTest, PlainOutputShowsAtMostOneCharacterPerFrame) {
  writer->SetFadeRange(0);
  writer->SetOutputSpeed(255);  // faster than the frames
  writer->OutputText("abcde", Callback());
  EXPECT_EQ(Visible(), 1);
  EXPECT_EQ(writer->State(), TypewriterState::Outputting);
  for (int frame = 1; frame <= 4; ++frame) {
    world.Step();
    EXPECT_EQ(Visible(), 1 + frame);
  }
  EXPECT_EQ(writer->State(), TypewriterState::Completed);
  EXPECT_EQ(listener->ends, std::vector<TypewriterState>{TypewriterState::Completed});
}

// Twenty per second is one character every three frames. Two are visible after three frames, and
// the remaining two take six more.
TEST_F(RichTextTypewriterTest, PlainOutputAtTwentyPerSecond) {
  writer->SetFadeRange(0);
  writer->OutputText("abcd", Callback());
  world.StepFrames(2);
  EXPECT_EQ(Visible(), 1);
  world.Step();
  EXPECT_EQ(Visible(), 2);
  EXPECT_EQ(FramesToEnd(), 6);
  EXPECT_EQ(Visible(), 4);
}

TEST_F(RichTextTypewriterTest, FadeTakesTheWindowAfterTheLastCharacter) {
  if (!HasFont()) GTEST_SKIP() << "no interface font";
  writer->OutputText("abcde", Callback());  // 20 per second, window of 10
  // When fading, all characters count as visible from the start and progress shows only in their
  // alpha.
  EXPECT_EQ(Visible(), 5);
  for (int c = 0; c < 5; ++c) EXPECT_EQ(Alpha(c), 0);
  world.Step();
  // One frame advances a third of a character; over a window of 10 that is 1/30, and 255 / 30 =
  // 8.5 is cut to 8.
  EXPECT_EQ(Alpha(0), 8);  // (1/60 / 0.05) / 10 of 255, cut
  EXPECT_EQ(Alpha(1), 0);
  // (5 - 1 + 10) / 20 s = 42 frames in all.
  EXPECT_EQ(1 + FramesToEnd(), 42);
  EXPECT_EQ(listener->ends, std::vector<TypewriterState>{TypewriterState::Completed});
  for (int c = 0; c < 5; ++c) EXPECT_EQ(Alpha(c), 255);
}

// The first character does not depend on the speed. Two seconds of frames add nothing, and only
// CompleteOutput shows the rest, ending as Completed and not Interrupted.
TEST_F(RichTextTypewriterTest, SpeedZeroRevealsNothingFurtherUntilCompleted) {
  writer->SetFadeRange(0);
  writer->SetOutputSpeed(0);
  writer->OutputText("abc", Callback());
  world.StepFrames(120);
  EXPECT_EQ(Visible(), 1);
  writer->CompleteOutput();
  EXPECT_EQ(Visible(), 3);
  EXPECT_EQ(listener->ends, std::vector<TypewriterState>{TypewriterState::Completed});
}

TEST_F(RichTextTypewriterTest, NewOutputInterruptsTheRunningOne) {
  writer->SetFadeRange(0);
  writer->OutputText("abcdef", Callback());
  world.StepFrames(3);
  writer->OutputText("xy", Callback());
  // The old output's callback runs inside the second OutputText call, before any frame passes.
  EXPECT_EQ(listener->ends, std::vector<TypewriterState>{TypewriterState::Interrupted});
  EXPECT_EQ(text->text(), "xy");
  FramesToEnd();
  EXPECT_EQ(listener->ends,
            (std::vector<TypewriterState>{TypewriterState::Interrupted, TypewriterState::Completed}));
}

// The state says Interrupted, but the text is not left cut off: the limit goes to all six
// characters.
TEST_F(RichTextTypewriterTest, DisablingInterruptsAndShowsAll) {
  writer->SetFadeRange(0);
  writer->OutputText("abcdef", Callback());
  world.StepFrames(3);
  writer->SetEnabled(false);
  EXPECT_EQ(writer->State(), TypewriterState::Interrupted);
  EXPECT_EQ(Visible(), 6);
  EXPECT_EQ(listener->ends, std::vector<TypewriterState>{TypewriterState::Interrupted});
}

// No frames would drive the output here, so it finishes within the call and the callback still
// runs exactly once.
TEST_F(RichTextTypewriterTest, OutputOnADisabledComponentCompletesAtOnce) {
  writer->SetEnabled(false);
  writer->OutputText("abc", Callback());
  EXPECT_EQ(writer->State(), TypewriterState::Completed);
  EXPECT_EQ(Visible(), 3);
  EXPECT_EQ(listener->ends, std::vector<TypewriterState>{TypewriterState::Completed});
}

// Speed and window define the timing of a running output, so changing either one finishes it as
// Completed. The second output is ended before it has had a single frame.
TEST_F(RichTextTypewriterTest, ChangingSpeedOrRangeCompletesTheOutput) {
  writer->OutputText("abcdef", Callback());
  world.Step();
  writer->SetOutputSpeed(40);
  EXPECT_EQ(writer->State(), TypewriterState::Completed);
  writer->OutputText("abcdef", Callback());
  writer->SetFadeRange(3);
  EXPECT_EQ(listener->ends,
            (std::vector<TypewriterState>{TypewriterState::Completed, TypewriterState::Completed}));
}

// Run once with fading and once plain, since both modes must finish an empty text without waiting
// for a frame.
TEST_F(RichTextTypewriterTest, EmptyTextEndsAtOnce) {
  writer->OutputText("", Callback());
  EXPECT_EQ(writer->State(), TypewriterState::Completed);
  writer->SetFadeRange(0);
  writer->OutputText("", Callback());
  EXPECT_EQ(writer->State(), TypewriterState::Completed);
  EXPECT_EQ(listener->ends.size(), 2u);
}

TEST_F(RichTextTypewriterTest, ACallbackMayStartTheNextOutput) {
  writer->SetFadeRange(0);
  struct Chain final {
    Typewriter* w;
    int calls = 0;
  };
  Chain chain{writer};
  writer->OutputText("a", Typewriter::OutputEnd([&chain](TypewriterState) {
                       // Only the first call starts another output, and that one has no callback,
                       // so the count stays at 1.
                       if (++chain.calls == 1) chain.w->OutputText("bcd");
                     }));
  EXPECT_EQ(chain.calls, 1);
  // "a" completes inside OutputText, so the nested call runs before the outer one returns. The
  // outer call must not write its own Completed over the new output's state.
  EXPECT_EQ(writer->State(), TypewriterState::Outputting);
  FramesToEnd();
  EXPECT_EQ(Visible(), 3);
}

}  // namespace
}  // namespace richtexttest
