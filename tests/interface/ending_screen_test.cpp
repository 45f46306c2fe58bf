// The ending screens and the endings gallery: when the content, the video and the buttons show, which
// card a restart takes, the gallery's cells and count-up, and the detail panel's video.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "common/steps.h"
#include "common/test_paths.h"
#include "engine/core/log.h"
#include "engine/data/asset.h"
#include "engine/data/scene_file.h"
#include "engine/platform/platform.h"
#include "engine/save_test_util.h"
#include "engine/scene/world.h"
#include "engine/video/synth.h"
#include "framework/Register.h"
#include "framework/constant/UIConstant.h"
#include "framework/event/EventComponent.h"
#include "framework/ui/UIComponent.h"
#include "interface/endingui/EndingUIForm.h"
#include "interface/endingui/EndingsView.h"
#include "interface/endingui/GameOverUIForm.h"
#include "interface/endingui/Register.h"
#include "interface/overlayui/OverlayUIForm.h"
#include "interface/overlayui/Register.h"
#include "state/ending/EndingManager.h"
#include "state/ending/EndingRegister.h"
#include "state/overlay/OverlayRegister.h"

namespace {

namespace fs = std::filesystem;
using UI = Constant::UIConstant;

// The folder comes from `__FILE__`, so it is the path the compiler was given for this source; a
// relative one resolves against the working directory of the run. It finds `overlay_form.json`,
// which lies beside this source.
fs::path Here() { return fs::path(__FILE__).parent_path(); }
// The game's content folder.
fs::path GameContent() { return test_paths::Content(); }

// Gives every test its own world, temporary content folder and UI component. The usual path is
// `Prepare`, which makes the form and hands it back closed, then edits to its fields, then `Open`,
// which puts an ending into the `EndingManager` singleton and shows that same form again. Time
// passes only when a test steps the world.
struct EndingScreenTest : ::testing::Test {
  engine::World world;
  savetest::TempDir content;
  UIComponent* ui = nullptr;
  // `LoadUIPoolConfig` gets a bare pointer to this table, so the fixture holds it for the length
  // of the test.
  std::unique_ptr<UIPoolConfig> table = std::make_unique<UIPoolConfig>();
  std::vector<std::unique_ptr<OverlayConfig>> cards;

  void SetUp() override {
    RegisterFrameworkTypes();
    RegisterOverlayTypes();
    RegisterOverlayUITypes();
    RegisterEndingTypes();
    RegisterEndingScreenTypes();
    engine::Platform::Get().headless = true;
    // The game's own templates, with the card form the overlay tests use.
    fs::create_directories(content / "ui/forms");
    fs::create_directories(content / "state");
    // The copy is renamed on the way, because the loop below loads the card form as
    // `ui/forms/OverlayUIForm`.
    fs::copy_file(Here() / "overlay_form.json", content / "ui/forms/OverlayUIForm.json");
    for (const char* form : {"EndingMenu", "GameOverMenu"})
      fs::copy_file(GameContent() / "ui/forms" / (std::string(form) + ".json"),
                    content / "ui/forms" / (std::string(form) + ".json"));
    fs::copy(GameContent() / "state/endingui", content / "state/endingui");
    fs::copy(GameContent() / "state/overlays", content / "state/overlays");
    // `Assets` is a singleton, so this redirects all later loads to the temporary folder. It must
    // come before the templates are loaded below. Files written later are found too, which is how
    // `Clip` can add videos in the middle of a test.
    engine::Assets::Get().SetSource(std::make_shared<engine::FolderSource>(content.path()));
    world.CreateObject("Event")->AddComponent<EventComponent>();
    ui = world.CreateObject("UI")->AddComponent<UIComponent>();
    for (const char* path : {"ui/forms/OverlayUIForm", "ui/forms/EndingMenu", "ui/forms/GameOverMenu"}) {
      table->configs.push_back(
          {engine::Ref<engine::Template>(engine::Assets::Get().Load<engine::Template>(path))});
      // A fatal failure in `SetUp` makes gtest skip the test body, so no test runs with an
      // incomplete form table; the message names the path that failed.
      ASSERT_TRUE(table->configs.back().uiForm) << path;
    }
    ui->LoadUIPoolConfig(table.get());
  }
  // A clip of `frames` frames at 10 frames a second.
  VideoClipAsset* Clip(const std::string& name, int frames) {
    engine::SynthVideo v;
    v.width = 16;
    v.height = 16;
    v.fps = 10;
    // Length follows from the fixed rate: 5 frames give 0.5 s, 30 frames give 3 s.
    v.seconds = frames / 10.0;
    fs::create_directories(content / "Videos");
    EXPECT_EQ(engine::WriteSynthVideo((content / ("Videos/" + name + ".mp4")).string(), v), "");
    // The asset path leaves out the `.mp4` that the file was written with.
    return engine::Assets::Get().Load<VideoClipAsset>("Videos/" + name);
  }
  engine::Texture2D* Picture() {
    engine::Image image;
    image.width = image.height = 2;
    image.channels = 4;
    // 2 x 2 pixels of 4 channels need 16 bytes; all at 255 they make an opaque white picture.
    image.pixels.assign(16, 255);
    return engine::Texture2D::Create(std::move(image), "Picture");
  }
  // Texts are derived from the name so that a test can predict them: "Rain" is displayed as
  // "结局Rain". Both `video` and `picture` may be null, which is how the tests reach the
  // picture-only and the empty screens.
  std::shared_ptr<Ending> Make(const std::string& name, VideoClipAsset* video, engine::Texture2D* picture,
                               bool gameOver = false) {
    auto e = std::make_shared<Ending>();
    e->endingName = name;
    e->displayName = "结局" + name;
    e->description = name + "的故事";
    e->isGameOverEnding = gameOver;
    e->endingVideo = engine::Ref<VideoClipAsset>(video);
    e->endingImage = engine::Ref<engine::Texture2D>(picture);
    // Read month first: the gallery test expects 4 March 2024 from this text.
    e->saveTime = "03/04/2024 05:06:07";
    return e;
  }
  // `cards` keeps ownership and the caller gets a bare pointer. The pointer stays valid when
  // further cards are added, since the vector moves only the `unique_ptr`s and not the configs
  // they own.
  OverlayConfig* Card(const std::string& text, float time, bool onVideoOver) {
    cards.push_back(std::make_unique<OverlayConfig>());
    cards.back()->overlay->description = text;
    cards.back()->overlay->overlayTime = time;
    cards.back()->overlay->fadeOutOnVideoOver = onVideoOver;
    return cards.back().get();
  }
  // Opens the keyed form once without an ending, so the test can set its fields, then closes it.
  template <class T>
  T* Prepare(const char* key) {
    // The manager outlives a round of a looped test, so an ending left from the round before would
    // otherwise start its card, video or timers during this preparatory opening.
    EndingManager::Instance()->lastCompleteEnding.reset();
    EXPECT_TRUE(ui->OpenUIForm(key));
    T* form = ui->GetUIForm<T>(key);
    ui->CloseUIForm(key);
    return form;
  }
  // The ending is set before the form opens, since opening is when the screen picks it up. A
  // failed `ASSERT_TRUE` here returns from this helper only; the calling test goes on.
  void Open(const char* key, std::shared_ptr<Ending> ending) {
    EndingManager::Instance()->lastCompleteEnding = std::move(ending);
    ASSERT_TRUE(ui->OpenUIForm(key));
  }
  // Stricter than being active: a panel halfway through a fade, at alpha 0.5, or one that does not
  // take input yet, is not counted as shown.
  static bool Shown(const engine::Ref<engine::CanvasGroup>& panel) {
    return panel->object().activeSelf() && panel->alpha == 1 && panel->blocksRaycasts && panel->interactable;
  }
  // `activeSelf` looks at the button's own flag and ignores its parents, so this tells what the
  // screen did to the button, not whether it can be seen.
  static bool Up(const engine::Ref<engine::Button>& b) { return b->object().activeSelf(); }
  OverlayUIForm* CardForm() { return ui->GetUIForm<OverlayUIForm>(UI::OverlayKey); }
  // False both when there is no card form to get and when the form exists but is inactive.
  bool CardShown() { return CardForm() && CardForm()->object().activeSelf(); }
  // Steps until `done` holds; the frame count then, or -1.
  int StepUntil(const std::function<bool()>& done, int maxFrames = 2000) {
    // The limit of 2000 frames is about 33 s at 60 frames a second, far beyond the waits tested
    // here. A condition that never holds therefore ends as -1, which the callers catch by
    // requiring a result above 0.
    return test_steps::FrameWhen(world, done, maxFrames);
  }
};

TEST_F(EndingScreenTest, SuccessVideoWithoutCardPlaysAtOnceAndButtonsFollowItsFirstEnd) {
  auto* form = Prepare<EndingUIForm>(UI::EndingMenuKey);
  // With the opening card cleared nothing holds the content back, so the panel and the video are
  // checked straight after `Open`, without a single step.
  form->endingOverlay = {};
  Open(UI::EndingMenuKey, Make("Rain", Clip("Rain", 5), Picture()));
  EXPECT_TRUE(Shown(form->panel));
  EXPECT_TRUE(form->videoPlayer->isPlaying());
  EXPECT_EQ(form->displayName->text(), "结局Rain");
  EXPECT_EQ(form->description->text(), "Rain的故事");
  EXPECT_TRUE(form->animImage->enabled());
  EXPECT_EQ(form->animImage->texture.get(), form->displayTexture.get());
  // The clip is only 16 pixels wide, so the width of the target texture does not come from the
  // clip.
  EXPECT_EQ(form->displayTexture->width(), 1024);
  int ended = -1;
  // Only the first end is recorded, so a later loop of the clip cannot move the reference frame.
  form->videoPlayer->loopPointReached.Add(engine::Delegate<void(VideoPlayback*)>([&](VideoPlayback*) {
    if (ended < 0) ended = world.time.frameCount;
  }));
  const int up = StepUntil([&] { return Up(form->restartButton); });
  // Also fails if the end event never came, as `ended` would still be -1.
  ASSERT_GT(ended, 0);
  EXPECT_EQ(up, ended) << "at the end of the frame of the video's end, without the delay";
  EXPECT_TRUE(Up(form->wallMenuButton));
  EXPECT_TRUE(Up(form->backMainMenuButton));
}

TEST_F(EndingScreenTest, ButtonDelaysCountRealTimeFromTheRightMoment) {
  // Game over with a video: 2 s after its first end; game over or success without video: 2 s after opening.
  struct Case {
    const char* key;
    bool video;
    bool paused;  // the delays run while time is stopped
  };
  // The remaining combination, success with a video, has no delay and is covered by the test
  // above.
  for (const Case& c : {Case{UI::GameOverMenuKey, true, false}, Case{UI::GameOverMenuKey, false, true},
                        Case{UI::EndingMenuKey, false, true}}) {
    SCOPED_TRACE(std::string(c.key) + (c.video ? " video" : " picture"));
    const bool over = std::string(c.key) == UI::GameOverMenuKey;
    // The two forms have different types, so the parts needed below are taken out here and the
    // rest of the round is the same for both.
    engine::Ref<engine::Button> restart;
    engine::Ref<VideoPlayback> player;
    if (over) {
      auto* f = Prepare<GameOverUIForm>(c.key);
      f->gameOverAnimOverlayConfig = {};
      restart = f->restartButton;
      player = f->videoPlayer;
    } else {
      auto* f = Prepare<EndingUIForm>(c.key);
      f->endingOverlay = {};
      restart = f->restartButton;
      player = f->videoPlayer;
    }
    // At a time scale of 0 a delay counted in game time would never finish, so the buttons coming
    // up proves that real time is used.
    world.time.timeScale = c.paused ? 0.0f : 1.0f;
    int ended = -1;
    player->loopPointReached.Add(engine::Delegate<void(VideoPlayback*)>([&](VideoPlayback*) {
      if (ended < 0) ended = world.time.frameCount;
    }));
    const int opened = world.time.frameCount;
    Open(c.key, Make("E", c.video ? Clip("E", 3) : nullptr, Picture(), over));
    const int up = StepUntil([&] { return Up(restart); });
    ASSERT_GT(up, 0);
    // With a video the count starts at its first end, otherwise at the frame of opening.
    const int from = c.video ? ended : opened;
    ASSERT_GE(from, 0);
    // 120 frames are exactly 2 s. The tolerance of 2.5 frames accepts 118 to 122, which leaves
    // room for the frame in which the timer starts or is noticed.
    EXPECT_NEAR((up - from) / 60.0, 2.0, 2.5 / 60) << "two seconds of real time";
    ui->CloseUIForm(c.key);
    // The world is shared by the rounds, so time has to run normally again before the next form is
    // prepared.
    world.time.timeScale = 1;
  }
}

TEST_F(EndingScreenTest, SuccessCardShowsContentAfterFadeInAndStartsTheVideoWhenItFadesOut) {
  auto* form = Prepare<EndingUIForm>(UI::EndingMenuKey);
  OverlayConfig* card = Card("终章", 0.5f, false);
  form->endingOverlay = engine::Ref<OverlayConfig>(card);
  Open(UI::EndingMenuKey, Make("Rain", Clip("Rain2", 5), Picture()));
  ASSERT_TRUE(CardShown());
  // The content must stay hidden while the card is still fading in; otherwise it would show
  // through.
  EXPECT_FALSE(form->panel->object().activeSelf());
  const int content = StepUntil([&] { return form->panel->object().activeSelf(); });
  ASSERT_GT(content, 0);
  EXPECT_EQ(CardForm()->canvasGroup->alpha, 1.0f) << "the card has faded in";
  EXPECT_FALSE(form->videoPlayer->isPlaying());
  int closing = -1;
  // Added after `Open`, to note the frame in which the card begins to close. It stays attached,
  // which matters for the count at the end.
  card->overlay->OnOverlayEnd.Add(engine::Delegate<void()>([&] { closing = world.time.frameCount; }));
  const int playing = StepUntil([&] { return form->videoPlayer->isPlaying(); });
  ASSERT_GT(closing, 0);
  EXPECT_EQ(playing, closing) << "the video starts as the card's close begins";
  // The video has only just started, so the buttons must still be waiting for its end.
  EXPECT_FALSE(Up(form->restartButton));
  EXPECT_GT(StepUntil([&] { return Up(form->restartButton); }), 0);
  // The one left is the handler this test added; a count of 2 would mean that the screen's own was
  // still attached.
  EXPECT_EQ(card->overlay->OnOverlayEnd.size(), 1u) << "the screen's handler removed itself";
}

TEST_F(EndingScreenTest, RestartTakesTheEndingCardElseTheDefaultAndRunsWhenItHasFadedIn) {
  struct Case {
    bool own, fallback;
    const char* shown;  // the card's text, or nothing
  };
  // In order: only the default card, both cards so that the ending's own must win, and no card at
  // all.
  for (const Case& c : {Case{false, true, "默认"}, Case{true, true, "自己"}, Case{false, false, nullptr}}) {
    SCOPED_TRACE(c.shown ? c.shown : "none");
    // The card of the previous round may still be up, and would make `CardShown` true in the round
    // that expects none.
    OverlayHelper::CloseCurrentOverlay();
    auto* form = Prepare<EndingUIForm>(UI::EndingMenuKey);
    form->endingOverlay = {};
    form->defaultOverlay = engine::Ref<OverlayConfig>(c.fallback ? Card("默认", 0, true) : nullptr);
    auto ending = Make("P", nullptr, Picture());
    if (c.own) ending->overlayConfig = engine::Ref<OverlayConfig>(Card("自己", 0, true));
    Open(UI::EndingMenuKey, ending);
    ASSERT_GT(StepUntil([&] { return Up(form->restartButton); }), 0);
    // Capture starts just before the press, so a restart line found in it belongs to this press.
    engine::LogCapture log;
    form->restartButton->Press();
    EXPECT_FALSE(form->object().activeSelf()) << "the form closes";
    // Outside play the restart only logs: the log line marks the moment it ran.
    const char* ran = "ending screen: cannot restart";
    // Without a card there is nothing to wait for: the restart has already run when `Press`
    // returns.
    if (!c.shown) {
      EXPECT_FALSE(CardShown());
      EXPECT_TRUE(log.Contains(ran));
      continue;
    }
    ASSERT_TRUE(CardShown());
    EXPECT_EQ(CardForm()->CurrentOverlay()->description, c.shown);
    // The press has only opened the card; the restart must not run until the card covers the
    // screen.
    EXPECT_FALSE(log.Contains(ran));
    ASSERT_GT(StepUntil([&] { return log.Contains(ran); }), 0);
    EXPECT_EQ(CardForm()->canvasGroup->alpha, 1.0f) << "after the card has faded in";
  }
}

TEST_F(EndingScreenTest, ReopenedScreenStartsHiddenAndNoEndingShowsNothing) {
  auto* form = Prepare<EndingUIForm>(UI::EndingMenuKey);
  form->endingOverlay = {};
  Open(UI::EndingMenuKey, Make("A", nullptr, nullptr));
  EXPECT_TRUE(Shown(form->panel));
  EXPECT_FALSE(form->animImage->enabled()) << "no video, no picture: an empty, disabled image";
  // Waits for the buttons first, so that the reopened screen has something left over to hide.
  ASSERT_GT(StepUntil([&] { return Up(form->restartButton); }), 0);
  ui->CloseUIForm(UI::EndingMenuKey);
  EndingManager::Instance()->lastCompleteEnding.reset();
  ASSERT_TRUE(ui->OpenUIForm(UI::EndingMenuKey));
  EXPECT_FALSE(form->panel->object().activeSelf());
  EXPECT_EQ(form->panel->alpha, 0.0f);
  // 200 frames are about 3.3 s, well past the 2 s delay, so a timer started by mistake would have
  // shown the buttons.
  world.StepFrames(200);
  EXPECT_FALSE(Up(form->restartButton)) << "without an ending the buttons stay hidden";
}

TEST_F(EndingScreenTest, GameOverCardDelaysTheContentAndItsReturnWaitsForTheReturnCard) {
  auto* form = Prepare<GameOverUIForm>(UI::GameOverMenuKey);
  // The card is not cleared here, so the one configured in the game's own template plays.
  Open(UI::GameOverMenuKey, Make("Lost", nullptr, Picture(), true));
  ASSERT_TRUE(CardShown());
  EXPECT_EQ(CardForm()->CurrentOverlay(), form->gameOverAnimOverlayConfig->Overlay());
  EXPECT_FALSE(form->panel->object().activeSelf());
  ASSERT_GT(StepUntil([&] { return Shown(form->panel); }), 0);
  EXPECT_EQ(form->displayNameText->text(), "结局Lost");
  EXPECT_EQ(form->animImage->texture.get(), form->_currentEnding->EndingImage());
  ASSERT_GT(StepUntil([&] { return Up(form->backMainMenuButton); }), 0);
  // The opening card must be gone before the press, or `CardShown` below could be true because of
  // it.
  ASSERT_GT(StepUntil([&] { return !CardShown(); }), 0);
  engine::LogCapture log;
  form->backMainMenuButton->Press();
  EXPECT_FALSE(form->object().activeSelf());
  ASSERT_TRUE(CardShown());
  EXPECT_EQ(CardForm()->CurrentOverlay(), form->backMainMenuOverlay->Overlay());
  // As with the restart, this log line marks the moment the return runs; it must not appear before
  // the card has faded in.
  EXPECT_FALSE(log.Contains("game-over screen: cannot go back"));
  EXPECT_GT(StepUntil([&] { return log.Contains("game-over screen: cannot go back"); }), 0);
}

struct GalleryTest : EndingScreenTest {
  EndingsView* view = nullptr;
  void SetUp() override {
    EndingScreenTest::SetUp();
    auto* templ = engine::Assets::Get().Load<engine::Template>("state/endingui/EndingsView");
    ASSERT_TRUE(templ);
    engine::Object* root = engine::Instantiate(*templ, nullptr);
    ASSERT_TRUE(root);
    view = root->GetComponent<EndingsView>();
    ASSERT_TRUE(view);
    // The view builds its cells when it becomes active, so it stays off until a test has set the
    // endings with `Reach`.
    view->object().SetActive(false);
  }
  void Reach(const std::vector<std::shared_ptr<Ending>>& endings) {
    // `list` is a reference into the manager, so the assignment replaces whatever endings it held
    // before.
    auto& list = EndingManager::Instance()->CompleteEndings();
    list = endings;
  }
};

TEST_F(GalleryTest, FiveEndingsMakeFiveCellsInOrderAndTheBarCountsOneAFrame) {
  std::vector<std::shared_ptr<Ending>> reached;
  for (const char* n : {"A", "B", "C", "D", "E"}) reached.push_back(Make(n, nullptr, Picture()));
  // The list becomes A, B, null, C, D, E: six records for five cells, with the gap in the middle
  // so that the order after it is checked too.
  reached.insert(reached.begin() + 2, nullptr);  // a null record makes no cell
  Reach(reached);
  // A maximum above the count keeps the slider's own limit out of this test.
  view->progressSlider->SetMaxValue(10);
  for (int round = 0; round < 2; ++round) {  // rebuilt, and counted again, on every showing
    SCOPED_TRACE(round);
    view->object().SetActive(true);
    ASSERT_EQ(view->grids.size(), 5u);
    std::string names;
    for (auto& g : view->grids)
      names += engine::Cast<EndingDisplayGird>(g.get())->endingNameText->text() + ",";
    EXPECT_EQ(names, "结局A,结局B,结局C,结局D,结局E,");
    EXPECT_EQ(engine::Cast<EndingDisplayGird>(view->grids[0].get())->endingTimeText->text(), "2024年3月4日");
    EXPECT_FALSE(view->progressSlider->interactable);
    EXPECT_FALSE(view->endingInfoUI->object().activeSelf());
    std::vector<float> values{view->progressSlider->value()};
    for (int i = 0; i < 5; ++i) {
      world.Step();
      values.push_back(view->progressSlider->value());
    }
    // The first value is read before any step, so showing the view already counts 1. Four steps
    // bring it to 5, and the fifth shows that it stays there.
    EXPECT_EQ(values, (std::vector<float>{1, 2, 3, 4, 5, 5}));
    view->object().SetActive(false);
  }
}

TEST_F(GalleryTest, ABarMaximumBelowTheCountStopsTheCountInsteadOfRunningForever) {
  Reach({Make("A", nullptr, nullptr), Make("B", nullptr, nullptr), Make("C", nullptr, nullptr)});
  // Three endings against a maximum of 2: the slider holds its value at 2, so a loop waiting for
  // it to reach 3 would never end.
  view->progressSlider->SetMaxValue(2);
  view->object().SetActive(true);
  world.StepFrames(5);
  EXPECT_EQ(view->progressSlider->value(), 2.0f);
  EXPECT_FALSE(view->progressFadeCor.running());
}

TEST_F(GalleryTest, DetailForASecondEndingKeepsTheFirstVideoPlayingAndAClickHidesIt) {
  // At 3 s the clip is still far from its end after the few frames stepped below.
  VideoClipAsset* first = Clip("First", 30);
  Reach({Make("A", first, Picture()), Make("B", Clip("Second", 30), Picture())});
  view->object().SetActive(true);
  auto* a = engine::Cast<EndingDisplayGird>(view->grids[0].get());
  auto* b = engine::Cast<EndingDisplayGird>(view->grids[1].get());
  EXPECT_EQ(a->endingImage->texture.get(), a->displayTexture.get()) << "a video cell shows its video";
  EXPECT_TRUE(a->videoPlayer->isPlaying() && a->videoPlayer->isLooping());
  engine::PointerEventData click;
  a->OnPointerClick(click);
  EndingInfoUI* info = view->endingInfoUI.get();
  ASSERT_TRUE(info->object().activeSelf()) << "waking the panel does not hide it";
  EXPECT_EQ(info->videoPlayer->clip(), first);
  world.StepFrames(3);
  // The second ending has a video of its own, so the unchanged clip is not merely due to a missing
  // one. The texts do change to the second ending.
  b->OnPointerClick(click);
  EXPECT_EQ(info->videoPlayer->clip(), first);
  EXPECT_TRUE(info->videoPlayer->isPlaying());
  EXPECT_EQ(info->endingNameText->text(), "结局B");
  EXPECT_EQ(info->dateTimeText->text(), b->currentEnding->DateTimeToString(6));
  info->OnPointerClick(click);
  EXPECT_FALSE(info->object().activeSelf());
  EXPECT_EQ(info->endingNameText->text(), "");
  EXPECT_FALSE(info->videoPlayer->isPlaying());
}

}  // namespace
