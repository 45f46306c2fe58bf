// Full-screen cards: the fade's frame count, the timed closes, the callbacks, and cards that cannot show.
#include "state/overlay/Overlay.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "common/steps.h"
#include "engine/core/log.h"
#include "engine/data/asset.h"
#include "engine/platform/platform.h"
#include "engine/save_test_util.h"
#include "engine/scene/world.h"
#include "engine/video/synth.h"
#include "framework/Register.h"
#include "framework/constant/UIConstant.h"
#include "framework/event/EventComponent.h"
#include "framework/ui/UIComponent.h"
#include "interface/overlayui/OverlayUIForm.h"
#include "interface/overlayui/Register.h"
#include "state/overlay/OverlayRegister.h"

namespace {

namespace fs = std::filesystem;
const char* kKey = Constant::UIConstant::OverlayKey;

// The form template the game's form table uses for "OverlayUIForm".
fs::path FormTemplate() { return fs::path(__FILE__).parent_path() / "overlay_form.json"; }

// Something that takes a card's callback and can be destroyed before it comes.
class CardListener final : public engine::Behaviour {
  ENGINE_TYPE(CardListener, engine::Behaviour)
 public:
  int calls = 0;
  void Called() { ++calls; }
};

// Every test here reads `journal`, where the card events and the caller's callbacks each leave a
// line that starts with the frame number. Comparing the whole journal therefore checks what ran,
// in which order and when. `cards` keeps the configs alive for as long as the fixture lives.
struct OverlayTest : ::testing::Test {
  engine::World world;
  savetest::TempDir content;
  UIComponent* ui = nullptr;
  std::unique_ptr<UIPoolConfig> table = std::make_unique<UIPoolConfig>();
  std::vector<std::unique_ptr<OverlayConfig>> cards;
  std::vector<std::string> journal;

  void SetUp() override {
    RegisterFrameworkTypes();
    RegisterOverlayTypes();
    RegisterOverlayUITypes();
    engine::Types::Register<CardListener>();
    engine::Platform::Get().headless = true;
    // The form template is copied into a temporary content folder, and the folder is made the
    // asset source, before `UseTemplate` loads from it.
    fs::create_directories(content / "ui/forms");
    fs::copy_file(FormTemplate(), content / "ui/forms/OverlayUIForm.json");
    engine::Assets::Get().SetSource(std::make_shared<engine::FolderSource>(content.path()));
    world.CreateObject("Event")->AddComponent<EventComponent>();
    ui = world.CreateObject("UI")->AddComponent<UIComponent>();
    UseTemplate("ui/forms/OverlayUIForm");
  }
  // Replaces the form table with one that holds only this template. A failed assertion leaves just
  // this method: during `SetUp` that still keeps the test body from running, but a test that calls
  // it directly goes on.
  void UseTemplate(const std::string& path) {
    table->configs = {{engine::Ref<engine::Template>(engine::Assets::Get().Load<engine::Template>(path))}};
    ASSERT_TRUE(table->configs[0].uiForm);
    ui->LoadUIPoolConfig(table.get());
  }
  // A clip of `frames` frames at 10 frames a second.
  VideoClipAsset* Clip(const std::string& name, int frames) {
    engine::SynthVideo v;
    v.width = 16;
    v.height = 16;
    v.fps = 10;
    // At ten frames a second, 10 frames last 1 s and a single frame lasts 0.1 s. The tests work
    // out their frame numbers from this.
    v.seconds = frames / 10.0;
    fs::create_directories(content / "Videos");
    EXPECT_EQ(engine::WriteSynthVideo((content / ("Videos/" + name + ".mp4")).string(), v), "");
    return engine::Assets::Get().Load<VideoClipAsset>("Videos/" + name);
  }
  // Builds a card that reports its own start and end to the journal, as in `0 start 卡`.
  // `onVideoOver` chooses what closes the card: the end of a video, or, when false, `time` seconds
  // counted from the moment it is shown.
  std::shared_ptr<Overlay> Card(const std::string& text, float time, bool onVideoOver,
                                VideoClipAsset* clip = nullptr) {
    auto c = std::make_unique<OverlayConfig>();
    c->overlay->description = text;
    c->overlay->overlayTime = time;
    c->overlay->fadeOutOnVideoOver = onVideoOver;
    c->overlay->videoClip = engine::Ref<VideoClipAsset>(clip);
    std::shared_ptr<Overlay> o = c->Overlay();
    o->OnOverlayStart.Add(engine::Delegate<void()>([this, text] { Note("start " + text); }));
    o->OnOverlayEnd.Add(engine::Delegate<void()>([this, text] { Note("end " + text); }));
    // The config moves into `cards` once the overlay has been taken from it. `cards.back()` is
    // then the config of the card made last.
    cards.push_back(std::move(c));
    return o;
  }
  OverlayHelper::Action Callback(const std::string& what) {
    return OverlayHelper::Action([this, what] { Note("callback " + what); });
  }
  // With the frame count in front, an entry reads `18 callback in`, so one string comparison
  // checks both the event and its timing.
  void Note(const std::string& what) {
    journal.push_back(std::to_string(world.time.frameCount) + " " + what);
  }
  OverlayUIForm* Form() { return ui->GetUIForm<OverlayUIForm>(kKey); }
  // `Form()` is null while the table offers no such form, which counts as not shown. `Alpha()` has
  // no such check and needs a form that exists.
  bool Shown() { return Form() && Form()->object().activeSelf(); }
  float Alpha() { return Form()->canvasGroup->alpha; }
  // Steps until `done` holds; the frame count then, or -1.
  int StepUntil(const std::function<bool()>& done, int maxFrames = 2000) {
    return test_steps::FrameWhen(world, done, maxFrames);
  }
};

TEST_F(OverlayTest, TheFadeInTakesEighteenStepsWhateverTheFrameRate) {
  // The fade advances by a fixed amount per step, not by the frame's length, so all three rates
  // must give the same count.
  for (double frame : {1.0 / 30, 1.0 / 60, 1.0 / 120}) {
    journal.clear();
    world.fixedFrameDelta = frame;
    // The card of the previous round waits for a video it does not have and is therefore still up.
    // Closing it lets each round start with a hidden form.
    OverlayHelper::CloseCurrentOverlay();
    const int start = world.time.frameCount;
    OverlayHelper::OverLay(Card("开始", 0, true), Callback("faded in"));
    ASSERT_TRUE(Shown());
    // One step covers 6.28 x 0.02 = 0.1256 of the distance still to go, so after n steps 0.8744^n
    // is left. That is about 0.102 after 17 steps and 0.089 after 18, which is where the limit of
    // 0.1 falls.
    EXPECT_NEAR(Alpha(), 0.1256f, 1e-5) << "the first step runs at once";
    std::vector<float> alphas;
    // Two entries are the start and the callback. The bound of 100 frames turns a callback that
    // never comes into a failed assertion instead of an endless loop.
    while (journal.size() < 2 && world.time.frameCount - start < 100) {
      world.Step();
      alphas.push_back(Alpha());
    }
    ASSERT_EQ(journal.size(), 2u);
    EXPECT_EQ(journal[0], std::to_string(start) + " start 开始");
    // Seventeen more steps, one per frame; the frame after them snaps to 1 and calls back at its end.
    EXPECT_EQ(journal[1], std::to_string(start + 18) + " callback faded in") << frame;
    ASSERT_EQ(alphas.size(), 18u);
    // 17 steps leave more than 0.1 to go, 18 steps less: the next frame snaps.
    EXPECT_GT(1 - alphas[15], 0.1f);
    EXPECT_LE(1 - alphas[16], 0.1f);
    EXPECT_GT(1 - alphas[16], 0.0f);
    EXPECT_EQ(alphas[17], 1.0f);
    EXPECT_TRUE(Shown());
  }
}

TEST_F(OverlayTest, ACardWithAVideoStaysWhileItPlaysAndClosesItsWaitAfterTheEnd) {
  VideoClipAsset* clip = Clip("card", 10);  // 1 s, 10 frames
  std::shared_ptr<Overlay> card = Card("视频", 1, true, clip);
  OverlayHelper::OverLay(card, Callback("in"));
  OverlayUIForm* form = Form();
  EXPECT_EQ(form->overlayText->text(), "视频");
  // The player draws into the same texture that the image shows, which is how the video reaches
  // the screen.
  EXPECT_EQ(form->overlayImage->texture.get(), form->animTexture.get());
  EXPECT_EQ(form->videoPlayer->targetTexture.get(), form->animTexture.get());
  EXPECT_EQ(form->animTexture->width(), 1024);
  EXPECT_TRUE(form->videoPlayer->isPlaying());
  EXPECT_EQ(form->CurrentOverlay(), card);

  double endedAt = -1;
  // Notes the real time at which the clip ends, so that the wait can be measured from there and
  // not from the start of the card.
  form->videoPlayer->loopPointReached.Add(engine::Delegate<void(VideoPlayback*)>(
      [&](VideoPlayback*) { endedAt = world.time.realtimeSinceStartup; }));
  int ended = StepUntil([&] { return endedAt >= 0; });
  // One second of video at 60 frames a second. The fade-in was over by frame 18, so the card is
  // fully opaque.
  EXPECT_EQ(ended, 60);
  EXPECT_EQ(Alpha(), 1.0f);
  int closing = StepUntil([&] { return journal.size() >= 3; });
  ASSERT_GT(closing, 0);
  // The wait is the overlay time plus the clip's frames times the fixed step, in real time.
  double waited = world.time.realtimeSinceStartup - endedAt;
  // Here that is 1.0 + 0.2 = 1.2 s. The timer is only looked at once a frame, so the close may
  // come up to one frame later, and the tiny allowance covers rounding in the summed time.
  EXPECT_GE(waited + 1e-9, 1.0 + 10 * 0.02);
  EXPECT_LT(waited, 1.0 + 10 * 0.02 + 1.0 / 60);
  EXPECT_EQ(journal.back(), std::to_string(closing) + " end 视频");
  int closed = StepUntil([&] { return !Shown(); });
  // The end callbacks run when the fade-out begins. The form is hidden only after the fade's 18
  // frames.
  EXPECT_EQ(closed, closing + 18);
  EXPECT_EQ(journal, (std::vector<std::string>{"0 start 视频", "18 callback in",
                                               std::to_string(closing) + " end 视频"}));
}

TEST_F(OverlayTest, ACardWithoutAVideoThatWaitsForOneStaysUntilClosedFromOutside) {
  // The card is set to close when its video is over but has no clip, so its overlay time of 0 is
  // never used and nothing closes it by itself.
  OverlayHelper::OverLay(Card("转场", 0, true), Callback("in"));
  world.StepFrames(600);
  EXPECT_TRUE(Shown());
  EXPECT_EQ(journal, (std::vector<std::string>{"0 start 转场", "18 callback in"}));
  // Closing from outside hides the form within the call, with no fade-out to wait for.
  OverlayHelper::CloseCurrentOverlay();
  EXPECT_FALSE(Shown());
  // Closed in the middle of a fade-in: the fade and its callback go with it.
  journal.clear();
  OverlayHelper::OverLay(Card("再来", 0, true), Callback("again"));
  world.StepFrames(5);
  OverlayHelper::CloseCurrentOverlay();
  world.StepFrames(60);
  // Sixty frames are well past the point where the fade-in would have finished. Neither `callback
  // again` nor an end entry may appear.
  EXPECT_EQ(journal, (std::vector<std::string>{"600 start 再来"}));
  EXPECT_FALSE(Shown());
}

TEST_F(OverlayTest, ATimedCardClosesOnRealTimeAlsoWhileTheGameIsPaused) {
  // At a time scale of 0 the game's own clock stands still, so both the fade and the countdown
  // have to run without it.
  for (float scale : {1.0f, 0.0f}) {
    journal.clear();
    world.time.timeScale = scale;
    const int start = world.time.frameCount;
    const double shownAt = world.time.realtimeSinceStartup;
    OverlayHelper::OverLay(Card("暂停", 2, false), Callback("in"));
    int ending = StepUntil([&] { return journal.size() >= 3; });
    ASSERT_GT(ending, 0) << scale;
    EXPECT_EQ(journal[1], std::to_string(start + 18) + " callback in") << scale;
    EXPECT_EQ(journal[2], std::to_string(ending) + " end 暂停") << scale;
    double waited = world.time.realtimeSinceStartup - shownAt;
    // The two seconds count from the moment the card is shown, with the fade-in inside them, and
    // not from the end of the fade.
    EXPECT_GE(waited + 1e-9, 2.0) << scale;
    EXPECT_LT(waited, 2.0 + 1.0 / 60) << scale;
    EXPECT_EQ(StepUntil([&] { return !Shown(); }), ending + 18) << scale;
  }
}

TEST_F(OverlayTest, AnOlderCardsTimerClosesTheNewerCard) {
  // The first card closes after a second; the second has no clip to wait for and would stay up on
  // its own. Showing the second does not cancel the timer of the first.
  std::shared_ptr<Overlay> first = Card("第一张", 1, false);
  std::shared_ptr<Overlay> second = Card("第二张", 0, true);
  OverlayHelper::OverLay(first, Callback("first"));
  world.StepFrames(30);
  OverlayHelper::OverLay(second, Callback("second"));
  int closed = StepUntil([&] { return !Shown(); });
  ASSERT_GT(closed, 0);
  // The first card's wait ran out on the second card: its end callbacks are those of the card shown.
  EXPECT_EQ(journal,
            (std::vector<std::string>{"0 start 第一张", "18 callback first", "30 start 第二张",
                                      "48 callback second", std::to_string(closed - 18) + " end 第二张"}));
  // The form is hidden at frame 78, and taking off the 18 frames of the fade-out leaves frame 60,
  // where the first card's timer ran out. The second card had then been up for only 30 frames.
  EXPECT_EQ(closed - 18, 60);  // one real second after the first card was shown
}

TEST_F(OverlayTest, StartAndEndCallbacksOfTheCardComeBeforeThoseOfTheHelper) {
  std::vector<std::string> helper;
  // Each handler adds the last journal line to its own entry. Finding the card's line there proves
  // that the card's callbacks had already run.
  OverlayHelper::OnOverlayStart().Add(engine::Delegate<void(Overlay*)>(
      [&](Overlay* o) { helper.push_back("helper start " + o->description + " after " + journal.back()); }));
  OverlayHelper::OnOverlayEnd().Add(engine::Delegate<void(Overlay*)>(
      [&](Overlay* o) { helper.push_back("helper end " + o->description + " after " + journal.back()); }));
  OverlayHelper::OverLay(Card("卡", 0.5f, false));
  StepUntil([&] { return !Shown(); });
  // Half a second at 60 frames a second puts the end at frame 30.
  EXPECT_EQ(helper,
            (std::vector<std::string>{"helper start 卡 after 0 start 卡", "helper end 卡 after 30 end 卡"}));
}

TEST_F(OverlayTest, WhenNoCardCanBeShownTheCallbackRunsAtOnce) {
  engine::LogCapture logs;
  // No frame is stepped in this test, so the callback has to come from inside the `OverLay` call.
  // A caller that waits for it would otherwise never go on.
  OverlayHelper::OverLay(nullptr, Callback("no card"));
  EXPECT_EQ(journal, (std::vector<std::string>{"0 callback no card"}));
  EXPECT_TRUE(logs.Contains("no card was given"));
  EXPECT_FALSE(Shown());

  // A form table without the overlay form.
  journal.clear();
  UIPoolConfig empty;
  ui->LoadUIPoolConfig(&empty);
  OverlayHelper::OverLay(Card("无表", 0, true), Callback("no form"));
  // The card's own start callback must not run either, since the card never appeared.
  EXPECT_EQ(journal, (std::vector<std::string>{"0 callback no form"}));
  EXPECT_TRUE(logs.Contains("cannot be opened"));
}

TEST_F(OverlayTest, AFormThatCannotShowACardIsClosedAgainAndTheCallbackRuns) {
  // A template whose form is a plain form, and one whose card has no group to fade.
  savetest::WriteBytes(content / "ui/forms/Plain.json",
                       R"({"type": "Template", "object": {"name": "OverlayUIForm", "components": [
                            {"type": "UIFormBase", "uiFormName": "OverlayUIForm"}]}})");
  savetest::WriteBytes(content / "ui/forms/NoGroup.json",
                       R"({"type": "Template", "object": {"name": "OverlayUIForm", "components": [
                            {"type": "OverlayUIForm", "uiFormName": "OverlayUIForm"}]}})");
  for (const char* path : {"ui/forms/Plain", "ui/forms/NoGroup"}) {
    // Lets go of the form made from the previous template, so the next card has to build one from
    // the new template.
    ui->ReleaseAll();
    UseTemplate(path);
    journal.clear();
    engine::LogCapture logs;
    OverlayHelper::OverLay(Card("空", 0, false), Callback("anyway"));
    EXPECT_EQ(journal, (std::vector<std::string>{"0 callback anyway"})) << path;
    EXPECT_TRUE(logs.Contains("cannot show a card")) << path;
    // Asked for by the base type because the plain template has no `OverlayUIForm` component. The
    // form still exists after the failure, but it has to be inactive.
    UIFormBase* form = ui->GetUIForm<UIFormBase>(kKey);
    ASSERT_NE(form, nullptr) << path;
    EXPECT_FALSE(form->object().activeSelf()) << path;
  }
}

TEST_F(OverlayTest, ACallbackOfADestroyedComponentIsNotCalled) {
  CardListener* listener = world.CreateObject("CardListener")->AddComponent<CardListener>();
  // The action is bound to a component and its method, unlike the lambdas from `Callback`, so it
  // has a target whose destruction can be noticed.
  OverlayHelper::OverLay(Card("离开", 0, true), OverlayHelper::Action(listener, &CardListener::Called));
  world.StepFrames(5);
  world.Destroy(&listener->object());
  // The fade-in would finish at frame 18, well within these 30 frames, so the moment for the
  // callback passes after its target is gone.
  world.StepFrames(30);
  EXPECT_EQ(journal, (std::vector<std::string>{"0 start 离开"}));
}

TEST_F(OverlayTest, ACardWithoutAVideoStopsTheVideoOfTheCardBefore) {
  VideoClipAsset* clip = Clip("old", 10);
  OverlayHelper::OverLay(Card("旧", 5, true, clip));
  // Twenty frames are a third of a second into a one-second clip, so the old video is still
  // running when the new card replaces it.
  world.StepFrames(20);
  OverlayHelper::OverLay(Card("新", 0, true), Callback("new"));
  EXPECT_FALSE(Form()->videoPlayer->isPlaying());
  // Far beyond frame 60, where the old clip would have ended had it kept playing.
  world.StepFrames(600);
  // The old clip's end never came, so the new card waits for CloseCurrentOverlay as it should.
  EXPECT_TRUE(Shown());
  EXPECT_EQ(journal, (std::vector<std::string>{"0 start 旧", "20 start 新", "38 callback new"}));
}

TEST_F(OverlayTest, AVideoThatEndsBeforeTheFadeInStillGivesTheCallerItsCallback) {
  VideoClipAsset* clip = Clip("short", 1);  // 0.1 s: it ends in the sixth frame
  OverlayHelper::OverLay(Card("短", 0, true, clip), Callback("in"));
  int closed = StepUntil([&] { return !Shown(); });
  ASSERT_GT(closed, 0);
  ASSERT_GE(journal.size(), 3u);
  // The video's end cuts the fade-in short, and the callback is given at that moment, frame 6,
  // instead of at frame 18. It must still come before the end entry.
  EXPECT_EQ(journal[1], "6 callback in");
  // Only the text after the frame number is compared, because the exact frame of the close is not
  // what this test is about.
  EXPECT_EQ(journal[2].substr(journal[2].find(' ')), " end 短");
}

TEST_F(OverlayTest, ALoopingVideoStartsATimedCloseAtEachWrap) {
  VideoClipAsset* clip = Clip("loop", 5);  // 0.5 s
  std::shared_ptr<Overlay> card = Card("循环", 0.6f, true, clip);
  // The journal and the form work with this same overlay object, so setting the flag here, before
  // it is shown, is enough.
  card->loop = true;
  OverlayHelper::OverLay(card);
  std::vector<double> wraps;
  Form()->videoPlayer->loopPointReached.Add(engine::Delegate<void(VideoPlayback*)>(
      [&](VideoPlayback*) { wraps.push_back(world.time.realtimeSinceStartup); }));
  int closing = StepUntil([&] { return journal.size() >= 2; });
  ASSERT_GT(closing, 0);
  // The first wrap's close: 0.6 s + 5 x 0.02 s after it. The second wrap has started its own by then.
  ASSERT_EQ(wraps.size(), 2u);
  EXPECT_NEAR(wraps[0], 0.5, 1e-9);
  double waited = world.time.realtimeSinceStartup - wraps[0];
  EXPECT_GE(waited + 1e-6, 0.7);
  EXPECT_LT(waited, 0.7 + 1.0 / 60 + 1e-6);
  EXPECT_EQ(journal[1], std::to_string(closing) + " end 循环");
  // A wrap during the fade-out stops it; a later wrap's close fades the card out and closes the form.
  int hid = StepUntil([&] { return !Shown(); });
  // The fade-out that starts near 1.2 s needs 18 frames, or 0.3 s, and so runs into the wrap at
  // 1.5 s. That is why the form is hidden later than the usual 18 frames.
  ASSERT_GT(hid, closing + 18);
  for (size_t i = 1; i < journal.size(); ++i) EXPECT_EQ(journal[i].substr(journal[i].find(' ')), " end 循环");
  // Once hidden, the countdowns still pending are gone with the form.
  const size_t entries = journal.size();
  // Two seconds are longer than the 0.7 s wait, so a countdown that outlived the form would add an
  // entry.
  world.StepFrames(120);
  EXPECT_EQ(journal.size(), entries);
  EXPECT_FALSE(Shown());
}

TEST_F(OverlayTest, DesignersShowACardThroughTheBoundMethod) {
  Card("设计", 0, true);
  const engine::MethodInfo* m = OverlayConfig::StaticType().FindMethod("ShowThisOverlay");
  ASSERT_NE(m, nullptr);
  // Calls the method by its registered name with no arguments, so no callback is passed and the
  // journal holds only the start.
  m->call(*cards.back(), {});
  EXPECT_TRUE(Shown());
  // The form must hold the config's own overlay, not a copy of it.
  EXPECT_EQ(Form()->CurrentOverlay(), cards.back()->Overlay());
  EXPECT_EQ(journal, (std::vector<std::string>{"0 start 设计"}));
}

TEST_F(OverlayTest, CardsAreReadFromContent) {
  // The video file has to be in the folder before the card that refers to it is loaded.
  Clip("content", 10);
  savetest::WriteBytes(
      content / "card.json",
      R"({"type": "OverlayConfig", "overlay": {"videoClip": "Videos/content", "description": "读入",
                           "overlayTime": 1.5, "fadeSpeed": 3, "loop": true, "fadeOutOnVideoOver": false}})");
  auto* config = engine::Assets::Get().Load<OverlayConfig>("card");
  ASSERT_NE(config, nullptr);
  const Overlay& o = *config->Overlay();
  ASSERT_NE(o.VideoClip(), nullptr);
  EXPECT_EQ(o.VideoClip()->frameCount(), 10);
  EXPECT_EQ(o.Description(), "读入");
  EXPECT_EQ(o.OverlayTime(), 1.5f);
  EXPECT_EQ(o.FadeSpeed(), 3.0f);
  EXPECT_TRUE(o.Loop());
  EXPECT_FALSE(o.FadeOutOnVideoOver());
  // The card file uses other values (3 against 6.28, false against true), so the checks above
  // cannot pass on defaults alone.
  Overlay defaults;
  EXPECT_EQ(defaults.FadeSpeed(), 6.28f);
  EXPECT_TRUE(defaults.FadeOutOnVideoOver());
}

}  // namespace
