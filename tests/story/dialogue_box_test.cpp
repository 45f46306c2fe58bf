// The meta dialogue's text box: how long a line stays up, and what the box shows around it.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "common/steps.h"
#include "engine/audio/source.h"
#include "engine/core/type.h"
#include "engine/scene/world.h"
#include "story/dialogue/MetaDialogueUIForm.h"

namespace {

struct MetaDialogueBoxTest : ::testing::Test {
  engine::World world;
  MetaDialogueUIForm* box = nullptr;
  engine::CanvasGroup* group = nullptr;
  engine::Text* label = nullptr;
  int completed = 0;

  MetaDialogueBoxTest() {
    engine::Object* o = world.CreateObjectInactive("MetaDialogue", nullptr, nullptr);
    engine::Types::Register<MetaDialogueUIForm>();
    group = o->AddComponent<engine::CanvasGroup>();
    label = world.CreateObject("Text", o)->AddComponent<engine::Text>();
    // Added without waking, as a scene load does: its fields are set before its creation step.
    box = static_cast<MetaDialogueUIForm*>(o->AddComponent(MetaDialogueUIForm::StaticType()));
    box->canvasGroup = group;
    box->dialogueText = label;
    world.Activate(*o);
  }
  // Frames until the box reports the line shown.
  int Shown(const Sentence& line) {
    completed = 0;
    box->OnSpeak(line, [this] { ++completed; });
    return test_steps::StepsUntil(
        world, [&] { return completed > 0; }, 1000);
  }
};

TEST_F(MetaDialogueBoxTest, StartsHiddenAndShowsTheLine) {
  EXPECT_FLOAT_EQ(group->alpha, 0);
  box->OnSpeak(Sentence("你听见了吗？"), [] {});
  EXPECT_FLOAT_EQ(group->alpha, 1);
  EXPECT_EQ(label->text(), "你听见了吗？");
  box->OnStop();  // the box keeps its line
  EXPECT_EQ(label->text(), "你听见了吗？");
  box->OnComplete();
  EXPECT_FLOAT_EQ(group->alpha, 0);
  EXPECT_EQ(label->text(), "");
}

TEST_F(MetaDialogueBoxTest, ALineLastsLetterTimePerCharacter) {
  // Ten characters at 0.2 s: 2 s of game time, counted in characters, not bytes.
  EXPECT_FLOAT_EQ(box->DisplayTime(Sentence("一二三四五六七八九十")), 2.0f);
  EXPECT_EQ(Shown(Sentence("一二三四五六七八九十")), 120);
  box->letterTime = 0.1f;
  EXPECT_EQ(Shown(Sentence("abc")), 18);
}

TEST_F(MetaDialogueBoxTest, AVoiceClipSetsTheTimeWhateverTheText) {
  engine::AudioClipAsset clip;
  clip.clip = std::make_shared<engine::AudioClip>("voice.wav", "voice", engine::AudioClip::Kind::Wav, 22050,
                                                  1, 44100);
  EXPECT_FLOAT_EQ(box->DisplayTime(Sentence("一二三四五六七八九十", &clip)), 0.5f);
  EXPECT_EQ(Shown(Sentence("一二三四五六七八九十", &clip)), 30);
}

TEST_F(MetaDialogueBoxTest, TheWaitCountsGameTimeAndANewLineRestartsIt) {
  world.time.timeScale = 0;
  box->OnSpeak(Sentence("一二三四五"), [this] { ++completed; });
  for (int i = 0; i < 200; ++i) world.Step();
  EXPECT_EQ(completed, 0);
  world.time.timeScale = 1;
  for (int i = 0; i < 30; ++i) world.Step();
  int second = 0;
  box->OnSpeak(Sentence("一"), [&] { ++second; });  // the first line's report never comes
  for (int i = 0; i < 100; ++i) world.Step();
  EXPECT_EQ(completed, 0);
  EXPECT_EQ(second, 1);
}

}  // namespace
