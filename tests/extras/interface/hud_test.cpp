// The play HUD: the control bar's buttons, the message panel and the notices, in a headless world
// where play is the current procedure and the queue's callbacks reach the bus as in play.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/report.h"
#include "engine/data/asset.h"
#include "engine/data/content.h"
#include "engine/platform/platform.h"
#include "engine/scene/world.h"
#include "engine/sdk/ads_stand_in.h"
#include "engine/sdk/settings.h"
#include "engine/ui/canvas.h"
#include "extras/Register.h"
#include "flow/procedure/GameLogicProcedure.h"
#include "framework/event/EventComponent.h"
#include "framework/procedure/ProcedureComponent.h"
#include "framework/setting/SettingManager.h"
#include "framework/ui/UIComponent.h"
#include "interface/hud/ControlUIForm.h"
#include "interface/hud/MessageUIForm.h"
#include "interface/hud/NotifyUI.h"
#include "interface/hud/Register.h"
#include "interface/play_screen_util.h"
#include "services/ads/AdsManager.h"
#include "state/message/MessageSystem.h"

namespace {

struct HudTest : ::testing::Test {
  engine::World world;
  EventComponent* bus = nullptr;
  // Registered below by plain pointer with the ProcedureComponent and the message callbacks.
  std::unique_ptr<GameLogicProcedure> logic = std::make_unique<GameLogicProcedure>();
  ProcedureComponent* machine = nullptr;
  std::vector<std::string> reports;
  engine::ReportSink previousSink;

  void SetUp() override {
    engine::Platform::Get().headless = true;
    engine::Assets::Get().SetSource(std::make_shared<engine::FolderSource>(ContentDir()));
    RegisterGameTypes();
    RegisterHudTypes();
    bus = world.CreateObject("GameFramework")->AddComponent<EventComponent>();
    engine::Object* p = world.CreateObject("Procedure");
    machine = p->AddComponent<ProcedureComponent>();
    machine->SetEnabled(false);  // no launch: play is made current here
    machine->SetCurrentProcedure(logic.get());
    // What play joins on entry: the queue's callbacks re-published on the bus.
    using Message = engine::Delegate<void(const engine::Value&)>;
    // The delegates hold a raw pointer to `logic` and pass what the static queue announces to the
    // procedure. Without them a pushed message would stay in the queue and reach no panel.
    MessageSystem::OnMessagePushed().Add(Message{logic.get(), &GameLogicProcedure::OnMessagePushed});
    MessageSystem::OnMessagePoped().Add(Message{logic.get(), &GameLogicProcedure::OnMessagePoped});
    // A notice has its own delegate type because it carries a list of values: the text first, then
    // optionally a picture.
    MessageSystem::OnNotifyPushed().Add(engine::Delegate<void(const std::vector<engine::Value>&)>{
        logic.get(), &GameLogicProcedure::OnNotifyPushed});
    // Turns a report into one line such as "notice: 一", which the tests compare as a whole. The
    // sink captures this fixture, so TearDown has to put the previous one back before the fixture
    // is destroyed.
    previousSink = engine::SetReportSink([this](std::string_view k, std::string_view d) {
      reports.push_back(std::string(k) + ": " + std::string(d));
    });
  }
  void TearDown() override { engine::SetReportSink(previousSink); }

  size_t Reported(const std::string& line) const {
    size_t n = 0;
    // Counts exact matches, so a test can tell "once" from "at least once".
    for (const std::string& r : reports) n += r == line;
    return n;
  }
};

// --- Message panel and notices ---

struct PanelTest : HudTest {
  MessageUIForm* form = nullptr;
  engine::CanvasGroup* panel = nullptr;
  engine::Text* text = nullptr;

  void SetUp() override {
    // GoogleTest calls just the most derived SetUp, so the base has to be called here, and first:
    // the world, the registered types and the bus are needed below.
    HudTest::SetUp();
    // The setting belongs to a singleton and would carry over from an earlier test, so it is given
    // a known value.
    SettingManager::Instance()->setting.enableAutoPlayStory = false;
    engine::Object* hud = world.CreateObject("Hud");
    // Stays inactive until the form has all its references, as it needs them once it starts.
    hud->SetActive(false);
    hud->AddComponent<engine::Canvas>();  // as the scene's: notices draw inside it
    engine::Object* p = world.CreateObject("Panel", hud);
    panel = p->AddComponent<engine::CanvasGroup>();
    text = world.CreateObject("MsgText", p)->AddComponent<engine::Text>();
    auto* spawn = world.CreateObject("Spawn", hud)->AddComponent<engine::RectTransform>();
    // The spawn point lies 100 units to the right of the target, which is the distance a notice
    // slides.
    spawn->SetAnchoredPosition({100.0f, 0.0f});
    auto* target = world.CreateObject("Target", hud)->AddComponent<engine::RectTransform>();
    target->SetAnchoredPosition({0.0f, 0.0f});
    form = hud->AddComponent<MessageUIForm>();
    form->msgText = text;
    form->messagePanelCanvasGroup = panel;
    form->notifyPrefab = engine::Assets::Get().Load<engine::Template>("interface/hud/Notify");
    form->notifySpawnPos = spawn;
    form->notifyTargetPos = target;
    // How long a notice stays after sliding in: half a second, or 30 frames.
    form->showTime = 0.5f;
    hud->SetActive(true);
    world.StepFrames(200);  // the panel hides itself when made
  }
  // Asks for the finished state, with alpha at exactly 1. During a fade neither Shown() nor
  // Hidden() is true, so the tests step enough frames before asking.
  bool Shown() const { return panel->object().activeSelf() && panel->alpha == 1.0f && panel->blocksRaycasts; }
  bool Hidden() const {
    return !panel->object().activeSelf() && panel->alpha == 0.0f && !panel->blocksRaycasts;
  }
  std::vector<NotifyUI*> Notices() const { return world.FindAll<NotifyUI>(); }
};

TEST_F(PanelTest, ANewPanelIsHiddenAndTheGameLogicRuns) {
  // Checks that the notice template was really loaded; the notice tests would otherwise fail for a
  // reason that is hard to see.
  ASSERT_TRUE(form->notifyPrefab);
  EXPECT_TRUE(Hidden());
  EXPECT_TRUE(logic->IsLogicRunning());
}

TEST_F(PanelTest, AutoPlayHidesAPushedMessageAfterOneRealSecondEvenWithTimeStopped) {
  struct Case {
    bool autoPlay;
    float timeScale;
  };
  // The second case stops scaled time, so the fades and the one-second wait have to run on real
  // time. The third keeps time running but turns auto-play off.
  for (Case c : {Case{true, 1.0f}, Case{true, 0.0f}, Case{false, 1.0f}}) {
    SCOPED_TRACE(std::string(c.autoPlay ? "auto-play" : "no auto-play") + " time scale " +
                 std::to_string(c.timeScale));
    SettingManager::Instance()->setting.enableAutoPlayStory = c.autoPlay;
    world.time.timeScale = c.timeScale;
    MessageSystem::PushMessage(engine::Value(std::string("雨还在下。")));
    // Nothing has been stepped yet: text, panel and the stop of the game logic all take effect
    // within the push.
    EXPECT_EQ(text->text(), "雨还在下。");
    EXPECT_TRUE(panel->object().activeSelf());
    EXPECT_FALSE(logic->IsLogicRunning());
    // Long enough for the fade-in to end, yet under the 60 frames after which auto-play hides the
    // panel.
    world.StepFrames(55);
    EXPECT_TRUE(Shown());
    // 65 frames in total, so the fade-out has begun and alpha is below 1, but only with auto-play.
    world.StepFrames(10);  // past one second
    EXPECT_EQ(panel->alpha < 1.0f, c.autoPlay);
    world.StepFrames(400);
    EXPECT_EQ(Hidden(), c.autoPlay);
    EXPECT_EQ(Shown(), !c.autoPlay);
    EXPECT_EQ(logic->IsLogicRunning(), c.autoPlay);
    // Brings the panel back to hidden for the next case; without auto-play it is still up at this
    // point.
    form->HidePanel();
    world.StepFrames(400);
    ASSERT_TRUE(Hidden());
  }
}

TEST_F(PanelTest, TwoMessagesInOneFrameLeaveTheSecondOnScreenAndTheQueueEmpty) {
  // Both pushes come before any step. Each one is taken from the queue as it arrives, so the
  // second text replaces the first and nothing is left waiting.
  MessageSystem::PushMessage(engine::Value(std::string("一")));
  MessageSystem::PushMessage(engine::Value(std::string("二")));
  EXPECT_EQ(text->text(), "二");
  EXPECT_TRUE(MessageSystem::MsgQueue().empty());
  world.StepFrames(60);
  EXPECT_TRUE(Shown());
  EXPECT_EQ(text->text(), "二");
}

TEST_F(PanelTest, NextMessageShowsTheOldestQueuedOneOrHidesOnAnEmptyQueue) {
  // Messages queued while nothing listened, then the panel is shown.
  MessageSystem::MsgQueue().push_back(engine::Value(std::string("甲")));
  MessageSystem::MsgQueue().push_back(engine::Value(std::string("乙")));
  form->ShowPanel();
  world.StepFrames(60);
  ASSERT_TRUE(Shown());
  ASSERT_FALSE(logic->IsLogicRunning());
  // Taken from the front, so "甲", queued first, comes before "乙".
  for (const char* expected : {"甲", "乙"}) {
    form->NextMessage();
    world.StepFrames(60);
    EXPECT_EQ(text->text(), expected);
    EXPECT_TRUE(Shown());
  }
  EXPECT_TRUE(MessageSystem::MsgQueue().empty());
  // With the queue empty the same call hides the panel and lets play go on. The last text stays in
  // the label.
  form->NextMessage();
  world.StepFrames(400);
  EXPECT_TRUE(Hidden());
  EXPECT_TRUE(logic->IsLogicRunning());
  EXPECT_EQ(text->text(), "乙");
}

TEST_F(PanelTest, OutsidePlayThePanelShowsAndHidesWithoutTheProcedure) {
  machine->SetCurrentProcedure(nullptr);
  // Set to false by hand, so that a resume wrongly made while hiding would show up as true at the
  // end.
  logic->logicRunning = false;
  form->ShowPanel();
  world.StepFrames(60);
  EXPECT_TRUE(Shown());
  form->HidePanel();
  world.StepFrames(400);
  EXPECT_TRUE(Hidden());
  EXPECT_FALSE(logic->IsLogicRunning());  // not resumed: play is not current
}

TEST_F(PanelTest, ThreeNoticesComeOneAfterAnotherEachAfterThePreviousHasStayed) {
  std::vector<int> shownAt;      // frame of each notice's appearance
  std::vector<size_t> onScreen;  // notices alive at that frame
  // Ends as soon as three notices have been seen; 1200 frames is the limit should one not come.
  for (int frame = 0; frame < 1200 && shownAt.size() < 3; ++frame) {
    // Remembers where this frame's reports begin, so the loop below reads only the new ones.
    size_t before = reports.size();
    // On frame 0 the notices are pushed without a step, so the first must appear within the push
    // itself.
    if (frame == 0)
      for (const char* n : {"一", "二", "三"}) MessageSystem::PushNotify({engine::Value(std::string(n))});
    else
      world.Step();
    for (size_t i = before; i < reports.size(); ++i)
      if (reports[i].rfind("notice: ", 0) == 0) {
        shownAt.push_back(frame);
        // Counted after the whole frame, so the notice just reported is included.
        onScreen.push_back(Notices().size());
      }
  }
  EXPECT_EQ(reports, (std::vector<std::string>{"notice: 一", "notice: 二", "notice: 三"}));
  ASSERT_EQ(shownAt.size(), 3u);
  EXPECT_EQ(shownAt[0], 0);
  // Each waits for the slide in (over a hundred frames at this speed) and the half-second stay.
  EXPECT_GT(shownAt[1] - shownAt[0], 30);
  // The delay is the same for the second and the third, which shows that each wait starts when the
  // previous notice appears.
  EXPECT_EQ(shownAt[2] - shownAt[1], shownAt[1] - shownAt[0]);
  // The next slides in while the previous still slides back.
  EXPECT_EQ(onScreen, (std::vector<size_t>{1, 2, 2}));
  world.StepFrames(600);
  EXPECT_TRUE(Notices().empty());
  // Once the last notice is done the form is free again, so a later push can be shown at once.
  EXPECT_FALSE(form->notifyShowing);
}

TEST_F(PanelTest, ANoticeShowsItsPictureObjectOnlyWithAPicture) {
  engine::Sprite picture;
  struct Case {
    const char* text;
    bool withPicture;
  };
  for (Case c : {Case{"无图", false}, Case{"有图", true}}) {
    SCOPED_TRACE(c.text);
    std::vector<engine::Value> notice{engine::Value(std::string(c.text))};
    // The picture is the optional second value; a notice of one value has none.
    if (c.withPicture) notice.push_back(engine::Value(engine::Ref<engine::Entity>(&picture)));
    MessageSystem::PushNotify(notice);
    std::vector<NotifyUI*> shown = Notices();
    ASSERT_EQ(shown.size(), 1u);
    EXPECT_EQ(shown[0]->notifyText->text(), c.text);
    EXPECT_EQ(shown[0]->notifyImage->object().activeSelf(), c.withPicture);
    // Compares the pointer: the notice shows the very sprite that was pushed, or none at all.
    EXPECT_EQ(shown[0]->notifyImage->sprite.get(), c.withPicture ? &picture : nullptr);
    EXPECT_LT(shown[0]->canvasGroup()->alpha, 0.1f);  // fades in from nothing
    world.StepFrames(60);
    EXPECT_GT(shown[0]->canvasGroup()->alpha, 0.9f);
    // Time for the notice to stay, slide back and be removed, so the next case finds exactly one
    // on screen.
    world.StepFrames(600);
    ASSERT_TRUE(Notices().empty());
  }
}

TEST_F(PanelTest, WithoutATemplateNoNoticeIsShown) {
  form->notifyPrefab.Reset();
  MessageSystem::PushNotify({engine::Value(std::string("无"))});
  world.StepFrames(10);
  EXPECT_TRUE(Notices().empty());
  // A notice that cannot be shown is not reported as shown either.
  EXPECT_EQ(Reported("notice: 无"), 0u);
}

TEST_F(PanelTest, WithoutALivePanelAPushIsLeftQueuedForTheNextOne) {
  // Auto-play is on, and still the message is neither shown nor dropped while the panel is
  // inactive.
  SettingManager::Instance()->setting.enableAutoPlayStory = true;
  form->object().SetActive(false);
  MessageSystem::PushMessage(engine::Value(std::string("无人")));
  // The panel is what stops the game logic, so with none active play goes on.
  EXPECT_TRUE(logic->IsLogicRunning());
  EXPECT_EQ(text->text(), "");
  EXPECT_EQ(MessageSystem::MsgQueue().size(), 1u);
  form->object().SetActive(true);
  // Activating the panel does not empty the queue; the next push does. "新" joins behind "无人", the
  // front is shown and one message remains, so the size is 1 before and after.
  MessageSystem::PushMessage(engine::Value(std::string("新")));
  EXPECT_EQ(text->text(), "无人");  // the oldest first
  EXPECT_EQ(MessageSystem::MsgQueue().size(), 1u);
  EXPECT_FALSE(logic->IsLogicRunning());
}

// --- Control bar ---

struct ControlTest : HudTest {
  UIComponent* ui = nullptr;
  engine::AdsStandIn* ads = nullptr;
  ControlUIForm* bar = nullptr;
  engine::Button* pause = nullptr;
  engine::Button* keep = nullptr;
  engine::Button* load = nullptr;
  // Its `answer` is set for each case and stands for the outcome of the skip condition.
  FixedCondition skip;

  void SetUp() override {
    HudTest::SetUp();
    std::ifstream in(ContentDir() + "/settings/sdk.json");
    std::stringstream ss;
    ss << in.rdbuf();
    // Uses the game's own settings file. The lookup passed in answers nothing for every name, so
    // the result does not depend on the machine the test runs on.
    engine::SetSdkSettings(
        engine::ParseSdkSettings(ss.str(), "settings/sdk.json",
                                 [](const char*) -> std::optional<std::string> { return std::nullopt; }));
    ads = &engine::AdsStandIn::Install();
    // Half a second is 30 frames, well within the 120 that the tests wait for the reward.
    ads->SetVideoSeconds(0.5);
    engine::Object* forms = world.CreateObject("UI");
    forms->SetActive(false);
    ui = forms->AddComponent<UIComponent>();
    ui->currentPoolConfig = engine::Assets::Get().Load<UIPoolConfig>("ui/UIPoolConfig");
    forms->SetActive(true);
    engine::Object* hud = world.CreateObject("ControlBar");
    // The buttons are assigned before activation, so that the bar finds them when it starts.
    hud->SetActive(false);
    pause = world.CreateObject("PauseGameButton", hud)->AddComponent<engine::Button>();
    keep = world.CreateObject("ProgressKeepButton", hud)->AddComponent<engine::Button>();
    load = world.CreateObject("ProgressLoadButton", hud)->AddComponent<engine::Button>();
    bar = hud->AddComponent<ControlUIForm>();
    bar->pauseGameButton = pause;
    bar->progressKeepButton = keep;
    bar->progressLoadButton = load;
    hud->SetActive(true);
    world.Step();
  }
  // Lets the advert stand-in's worker finish between frames.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      // Settles before each step, so the worker's results are there for that frame and the frame
      // counts do not depend on thread timing.
      ads->Settle();
      world.Step();
    }
  }
  void StartAds() {
    AdsManager::Instance()->Init();
    // A few frames after Init() for the advert service to get ready before a button is pressed.
    Frames(4);
  }
};

TEST_F(ControlTest, PauseStopsPlayOnlyWhenPlayIsCurrent) {
  // The order matters: the case in play leaves the time scale at 0, so the one outside play has to
  // come first to see it untouched.
  for (bool inPlay : {false, true}) {
    SCOPED_TRACE(inPlay ? "in play" : "outside play");
    machine->SetCurrentProcedure(inPlay ? logic.get() : nullptr);
    // Reset for each case, so what is checked below comes from this press.
    logic->logicRunning = true;
    pause->Press();
    EXPECT_EQ(world.time.timeScale == 0.0f, inPlay);
    EXPECT_EQ(logic->IsLogicRunning(), !inPlay);
  }
}

TEST_F(ControlTest, SaveOpensTheSaveSlotScreen) {
  keep->Press();
  world.Step();
  EXPECT_EQ(Reported("form: ProgressKeepMenu opened"), 1u);
}

TEST_F(ControlTest, LoadSkipsTheAdvertWhenTheConditionHoldsAndOtherwiseNeedsOne) {
  struct Case {
    const char* name;
    bool withSkip;
    bool skipHolds;
    engine::AdsTestMode mode;
    size_t advertsShown;
    bool openedAtOnce;
    bool openedAfterAdvert;
  };
  const Case cases[] = {
      {"skip holds", true, true, engine::AdsTestMode::Ready, 0, true, true},
      {"skip fails, no advert", true, false, engine::AdsTestMode::NotReady, 0, false, false},
      {"no skip, no advert", false, false, engine::AdsTestMode::NotReady, 0, false, false},
      {"no skip, advert", false, false, engine::AdsTestMode::Ready, 1, false, true},
      {"skip fails, advert", true, false, engine::AdsTestMode::Ready, 1, false, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Reports and the open form both carry over between cases. The list is cleared and the screen
    // closed, so that an opening in this case is reported anew.
    reports.clear();
    ui->CloseUIForm("ProgressMenu");
    // Set before StartAds(), so the service starts up with the advert available or not, as the
    // case wants.
    ads->SetMode(c.mode);
    skip.answer = c.skipHolds;
    // An empty reference means that the bar has no skip condition at all, which is a different
    // case from one that does not hold.
    bar->skipAdsConfig = c.withSkip ? engine::Ref<ConditionConfig>(&skip) : engine::Ref<ConditionConfig>();
    StartAds();
    size_t shownBefore = ads->shows().size();
    load->Press();
    world.Step();
    EXPECT_EQ(ads->shows().size() - shownBefore, c.advertsShown);
    EXPECT_EQ(Reported("form: ProgressMenu opened"), c.openedAtOnce ? 1u : 0u);
    Frames(120);  // the advert plays to its reward
    // The count runs from the start of the case: where the screen opened at once it must still be
    // 1, so the wait has not opened it a second time.
    EXPECT_EQ(Reported("form: ProgressMenu opened"), c.openedAfterAdvert ? 1u : 0u);
  }
}

TEST_F(ControlTest, ALaterRewardNoLongerOpensTheLoadScreen) {
  StartAds();
  load->Press();
  // If both presses added a handler, the reward would open the screen twice and the count below
  // would be 2.
  load->Press();  // twice while the advert is up: one handler
  Frames(120);
  EXPECT_EQ(Reported("form: ProgressMenu opened"), 1u);
  // The handler removes itself once it has run, so a reward earned elsewhere later does not open
  // this screen.
  EXPECT_TRUE(AdsManager::Instance()->OnAdsReward.empty());
}

}  // namespace
