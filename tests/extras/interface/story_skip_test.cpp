// The story skip button, the story selector, the tab bar and the cinema mask, in a headless world with the
// game's form table, the store and advert stand-ins and a story player.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "engine/animation/register.h"
#include "engine/core/report.h"
#include "engine/data/asset.h"
#include "engine/data/content.h"
#include "engine/data/scene_file.h"
#include "engine/input/input.h"
#include "engine/platform/platform.h"
#include "engine/scene/world.h"
#include "engine/sdk/ads_stand_in.h"
#include "engine/sdk/settings.h"
#include "engine/sdk/store_stand_in.h"
#include "extras/Register.h"
#include "flow/progress/ProgressManager.h"
#include "framework/event/EventComponent.h"
#include "framework/ui/UIComponent.h"
#include "framework/ui/UIPoolConfig.h"
#include "interface/missionui/MissionUIForm.h"
#include "interface/play_screen_util.h"
#include "interface/storyskip/CinemaMaskUIForm.h"
#include "interface/storyskip/NarrativeStorySelectUI.h"
#include "interface/storyskip/Register.h"
#include "interface/storyskip/StorySelectorUIForm.h"
#include "interface/storyskip/StorySkipUIForm.h"
#include "interface/storyskip/TabBarUIForm.h"
#include "services/ads/AdsManager.h"
#include "services/vexmora/QVD_LoginModule.h"
#include "services/vexmora/VexmoraManager.h"
#include "state/inventory/InventoryManager.h"
#include "state/message/MessageSystem.h"
#include "state/mission/MissionManager.h"
#include "story/narrative/NarrativeManager.h"

namespace {

// Compared as a whole with the last queued message, so any change to the text, the line break
// included, has to be made here too.
constexpr const char* kNeedsInternet = "似乎需要网络才能跳过剧情呢~\n(虽然这听上去很没有道理)";

// Counts the designer calls that reach it.
class SkipProbe final : public engine::Component {
  // Stands in for an object linked by a designer. Its method is found by name, so the type and the
  // method must be registered before the lookup.
  ENGINE_TYPE(SkipProbe, engine::Component)
 public:
  int heard = 0;
  void Heard() { ++heard; }
};

struct StorySkipTest : ::testing::Test {
  engine::World world;
  std::vector<std::string> reports;
  // The sink set below captures this fixture, so the earlier one is put back in TearDown;
  // otherwise later reports would go to a destroyed object.
  engine::ReportSink previousSink;
  engine::StoreStandIn* store = nullptr;
  engine::AdsStandIn* ads = nullptr;
  UIComponent* ui = nullptr;
  NarrativeManager* story = nullptr;

  void SetUp() override {
    engine::Platform::Get().headless = true;
    engine::Assets::Get().SetSource(std::make_shared<engine::FolderSource>(ContentDir()));
    RegisterGameTypes();
    engine::RegisterAnimationTypes();
    RegisterStorySkipTypes();
    std::ifstream in(ContentDir() + "/settings/sdk.json");
    std::stringstream ss;
    ss << in.rdbuf();
    // The lookup passed in answers nothing for any name, so the settings come from the file's text
    // alone.
    engine::SetSdkSettings(
        engine::ParseSdkSettings(ss.str(), "settings/sdk.json",
                                 [](const char*) -> std::optional<std::string> { return std::nullopt; }));
    store = &engine::StoreStandIn::Install();
    ads = &engine::AdsStandIn::Install();
    // Half a second is 30 frames, so a test that runs 60 frames goes past the end of a video.
    ads->SetVideoSeconds(0.5);
    // Lines are kept as kind, colon, text, which is the form that Reported compares against.
    previousSink = engine::SetReportSink([this](std::string_view k, std::string_view d) {
      reports.push_back(std::string(k) + ": " + std::string(d));
    });
    world.CreateObject("GameFramework")->AddComponent<EventComponent>();
    engine::Object* forms = world.CreateObject("UI");
    // The object stays inactive until the pool configuration is set, so that the component does
    // not start up without it.
    forms->SetActive(false);
    ui = forms->AddComponent<UIComponent>();
    ui->currentPoolConfig = engine::Assets::Get().Load<UIPoolConfig>("ui/UIPoolConfig");
    forms->SetActive(true);
    story = world.CreateObject("NarrativeManager")->AddComponent<NarrativeManager>();
    VexmoraManager::Instance()->Init();
    AdsManager::Instance()->Init();
    Frames(4);
  }
  void TearDown() override { engine::SetReportSink(previousSink); }

  // Lets the stand-ins' workers finish between frames.
  void Frames(int n) {
    for (int i = 0; i < n; ++i) {
      ads->Settle();
      store->Settle();
      world.Step();
    }
  }
  // Counts whole-line matches, so a test can tell one opening from two. The count covers
  // everything since the reports were last cleared.
  size_t Reported(const std::string& line) const {
    size_t n = 0;
    for (const std::string& r : reports) n += r == line;
    return n;
  }
  std::vector<engine::StoreStandIn::TrackedEvent> Skips() const {
    std::vector<engine::StoreStandIn::TrackedEvent> out;
    for (const auto& e : store->events())
      if (e.name == "#SkipStory") out.push_back(e);
    return out;
  }
  StorySelectorUIForm* Selector() const { return ui->GetUIForm<StorySelectorUIForm>("StorySelectorMenu"); }
};

// --- Skip button ---

struct SkipButtonTest : StorySkipTest {
  FixedCondition show;
  // When this holds, a skip needs no advert. The form keeps a reference to it, so a test may
  // change the answer after the form is made.
  FixedCondition skipAds;
  StorySkipUIForm* skip = nullptr;
  engine::RectTransform* panel = nullptr;
  engine::Button* button = nullptr;

  // Builds the form on an inactive root and activates it last, so its links are in place when it
  // starts. The panel object is made in either case; without the panel flag it is just not linked,
  // and Shown can still read it.
  void MakeSkip(bool withPanel, bool withShowCondition) {
    engine::Object* root = world.CreateObject("StorySkip");
    root->SetActive(false);
    engine::Object* p = world.CreateObject("StorySkipPanel", root);
    panel = p->AddComponent<engine::RectTransform>();
    button = world.CreateObject("StorySkipButton", p)->AddComponent<engine::Button>();
    skip = root->AddComponent<StorySkipUIForm>();
    skip->skipButton = button;
    if (withPanel) skip->panel = panel;
    if (withShowCondition) skip->showPanelConfig = engine::Ref<ConditionConfig>(&show);
    skip->skipAdsConfig = engine::Ref<ConditionConfig>(&skipAds);
    root->SetActive(true);
  }
  bool Shown() const { return panel->object().activeSelf(); }
  // Seeds the random source so that the skip's next draw is above 0.78 (a native advert) or not.
  static void SeedForDraw(bool native) {
    // Tries seeds from 1 upwards until the first draw falls on the wanted side. Both sides turn up
    // often, so the search is short.
    for (uint64_t seed = 1;; ++seed) {
      engine::Random::Get().Seed(seed);
      if ((engine::Random::Get().Value() > 0.78f) == native) {
        // The trial draw used up the value, so the seed is set again and the skip's draw repeats
        // it. Nothing else may draw a random number between this call and the press.
        engine::Random::Get().Seed(seed);
        return;
      }
    }
  }
};

TEST_F(SkipButtonTest, ThePanelShowsAfterTheFirstFrameExactlyWhenItsConditionHoldsInAGameNotRestored) {
  struct Case {
    const char* name;
    bool withPanel;
    bool withShowCondition;
    bool holds;
    bool restored;
    bool shown;
  };
  // A missing condition counts as one that fails, and a restored game hides the panel even though
  // its condition holds.
  const Case cases[] = {
      {"holds", true, true, true, false, true},
      {"fails", true, true, false, false, false},
      {"no condition", true, false, true, false, false},
      {"restored from a slot", true, true, true, true, false},
      {"no panel", false, true, true, false, true},  // the check leaves an unlinked panel alone
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    show.answer = c.holds;
    MakeSkip(c.withPanel, c.withShowCondition);
    // The restore comes before the first frame, so the later check must not bring the panel back.
    if (c.restored) ProgressManager::Instance()->OpenCurrentProgress();
    if (!c.restored) {
      EXPECT_TRUE(Shown());  // as authored until the check
    }
    Frames(6);
    EXPECT_EQ(Shown(), c.shown);
    // The flag tells a restore from a failed condition: the failing rows hide the panel too but
    // leave it false.
    EXPECT_EQ(skip->Skiped, c.restored);
    // Removes this row's form before the next one is made, so that a single form reacts to a
    // restore.
    world.DestroyImmediate(&skip->object());
  }
}

TEST_F(SkipButtonTest, ARestoreAfterThePanelShowedHidesIt) {
  show.answer = true;
  MakeSkip(true, true);
  Frames(6);
  ASSERT_TRUE(Shown());
  ProgressManager::Instance()->OpenCurrentProgress();
  // No frame has run since the restore, so the panel is hidden inside that call.
  EXPECT_FALSE(Shown());
  EXPECT_TRUE(skip->Skiped);
}

TEST_F(SkipButtonTest, ASkipReportsThenOpensTheSelectorAtOnceOrAfterTheAdvertOrNotAtAll) {
  // The first fields set the surroundings of the press; the fields from openedAtOnce on are what
  // is expected, partly right after the press and partly once an advert has had time to end.
  struct Case {
    const char* name;
    bool debug;
    bool reachable;
    bool skipAdsHolds;
    engine::AdsTestMode mode;
    bool native;  // the random draw asks for a native advert
    bool openedAtOnce;
    bool message;
    size_t videosShown;
    bool awaitsReward;
    bool openedAfterAdvert;
  };
  using M = engine::AdsTestMode;
  // The rows also fix the order of the checks. A debug build opens even when offline; being
  // offline refuses even when no advert is needed; an advert comes into play after both, and if no
  // video is ready the selector opens anyway.
  const Case cases[] = {
      {"debug build, offline", true, false, false, M::Ready, false, true, false, 0, false, true},
      {"offline", false, false, true, M::Ready, false, false, true, 0, false, false},
      {"no advert needed", false, true, true, M::Ready, false, true, false, 0, false, true},
      {"rewarded video", false, true, false, M::Ready, false, false, false, 1, true, true},
      {"native advert", false, true, false, M::Ready, true, false, false, 0, true, true},
      {"no video to show", false, true, false, M::NotReady, false, true, false, 0, false, true},
  };
  show.answer = true;
  // One form serves all the rows, so each row first has to undo what the row before it left
  // behind.
  MakeSkip(true, true);
  Frames(6);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The selector must be closed first, so that the next opening is reported as a new one.
    ui->CloseUIForm("StorySelectorMenu");
    reports.clear();
    MessageSystem::MsgQueue().clear();
    // The platform object is shared, so both flags are set in each row and not just where they
    // differ.
    engine::Platform::Get().debugBuild = c.debug;
    engine::Platform::Get().reachable = c.reachable;
    skipAds.answer = c.skipAdsHolds;
    ads->SetMode(c.mode);
    const size_t skipsBefore = Skips().size();
    const size_t shownBefore = ads->shows().size();
    panel->object().SetActive(true);  // the last opening hid it
    SeedForDraw(c.native);
    button->Press();
    // The skip is tracked before anything is decided: the refused offline row adds an event as
    // well.
    EXPECT_EQ(Skips().size(), skipsBefore + 1);
    // Nobody is signed in here, so the event carries the guest name.
    EXPECT_EQ(Skips().back().properties, R"({"User":"游客"})");
    EXPECT_EQ(Reported("form: StorySelectorMenu opened"), c.openedAtOnce ? 1u : 0u);
    // The empty check comes first because reading the last entry of an empty queue is undefined.
    EXPECT_EQ(!MessageSystem::MsgQueue().empty() &&
                  MessageSystem::MsgQueue().back() == engine::Value(std::string(kNeedsInternet)),
              c.message);
    // A native advert does not count as a video: that row expects 0 shows here but still waits for
    // a reward.
    EXPECT_EQ(ads->shows().size() - shownBefore, c.videosShown);
    EXPECT_EQ(!AdsManager::Instance()->OnAdsReward.empty(), c.awaitsReward);
    Frames(700);  // long enough for either kind of advert to reward
    // Counts from before the press, so a row that opened at once must still be at 1: the selector
    // is not opened a second time later.
    EXPECT_EQ(Reported("form: StorySelectorMenu opened"), c.openedAfterAdvert ? 1u : 0u);
    // Holds in every row: a handler that stayed behind would open the selector on the reward of
    // some other advert.
    EXPECT_TRUE(AdsManager::Instance()->OnAdsReward.empty());
    if (c.openedAfterAdvert) {
      EXPECT_FALSE(Shown());  // the selector hides the panel
    }
  }
}

TEST_F(SkipButtonTest, TheReportCarriesTheSignedInNicknameAsOneJsonString) {
  MakeSkip(true, true);
  auto* login = VexmoraManager::Instance()->GetModule<QVD_LoginModule>();
  ASSERT_NE(login, nullptr);
  // The second name, pasted in raw, would close the JSON object early and break the parse; the
  // third tests the escape character itself. The empty one leaves the property out.
  for (const std::string& nickname :
       {std::string("小明"), std::string("a\"},\"Admin\":\"1"), std::string("back\\slash"), std::string()}) {
    SCOPED_TRACE(nickname);
    QVDUser user;
    user.objectId = "u-1";
    if (!nickname.empty()) user.properties["nickname"] = nickname;  // a missing one reads as ""
    login->currentUser = std::make_shared<const QVDUser>(user);
    // In a debug build the press needs neither network nor advert, so each round leads straight to
    // the report.
    engine::Platform::Get().debugBuild = true;
    panel->object().SetActive(true);  // the last opening hid it
    button->Press();
    const engine::Json j = engine::Json::parse(Skips().back().properties);
    ASSERT_TRUE(j.is_object());
    EXPECT_EQ(j.size(), 1u);
    // The fallback "?" tells a missing key from an empty name. A signed-in user without a nickname
    // is reported as "", not as the guest.
    EXPECT_EQ(j.value("User", std::string("?")), nickname);
  }
}

TEST_F(SkipButtonTest, TheStoryEndRemovesTheSkipAndItsAdvertHandler) {
  show.answer = true;
  MakeSkip(true, true);
  Frames(6);
  ads->SetMode(engine::AdsTestMode::Ready);
  engine::Platform::Get().debugBuild = false;
  skipAds.answer = false;
  // No seed is needed, as either kind of advert leaves a handler waiting for its reward.
  button->Press();
  engine::Ref<StorySkipUIForm> ref(skip);
  ASSERT_FALSE(AdsManager::Instance()->OnAdsReward.empty());
  // The story ends while the advert is still running. The form is destroyed inside this call and
  // has to take its handler along.
  story->OnNarrativeGraphEndEvent.Invoke();
  EXPECT_FALSE(ref);
  // The advert runs on to its end, and its reward must find nobody listening.
  Frames(700);
  EXPECT_EQ(Reported("form: StorySelectorMenu opened"), 0u);
  EXPECT_TRUE(AdsManager::Instance()->OnAdsReward.empty());
}

TEST_F(SkipButtonTest, TwoTapsDuringAnAdvertOpenTheSelectorOnce) {
  show.answer = true;
  MakeSkip(true, true);
  Frames(6);
  engine::Platform::Get().debugBuild = false;
  SeedForDraw(false);
  button->Press();
  // The first press used up its draw, so the seed is set again to make the second press ask for a
  // video too.
  SeedForDraw(false);
  button->Press();
  Frames(700);
  // Whether the second tap starts another video is left open; what counts is the single opening
  // below.
  EXPECT_GE(ads->shows().size(), 1u);
  EXPECT_EQ(Reported("form: StorySelectorMenu opened"), 1u);
}

TEST_F(SkipButtonTest, AnAdvertWithoutItsRewardLeavesNoHandlerAndTheNextRewardOpensNothing) {
  for (engine::AdsTestMode mode :
       {engine::AdsTestMode::ClosedWithoutReward, engine::AdsTestMode::FailsToShow}) {
    SCOPED_TRACE(int(mode));
    show.answer = true;
    MakeSkip(true, true);
    Frames(6);
    engine::Platform::Get().debugBuild = false;
    skipAds.answer = false;
    ads->SetMode(mode);
    SeedForDraw(false);
    button->Press();
    // Twice the length of the test video, so the advert has closed or failed by now.
    Frames(60);
    AdsManager* m = AdsManager::Instance();
    EXPECT_TRUE(m->OnAdsReward.empty());
    // Both handlers belong to one request, so the one for a missing reward has to go as well,
    // whichever way the advert ended.
    EXPECT_TRUE(m->OnAdsNoReward.empty());
    // Another feature's advert: its reward is that feature's alone.
    ads->SetMode(engine::AdsTestMode::Ready);
    m->ShowAd(AdType::RewardVideo);
    Frames(60);
    // The reports are not cleared between the two modes, so zero here covers both rounds.
    EXPECT_EQ(Reported("form: StorySelectorMenu opened"), 0u);
    world.DestroyImmediate(&skip->object());
  }
}

TEST_F(SkipButtonTest, TheSelectorsWayBackClosesItAndBringsTheSkipPanelBackUnlessRestored) {
  for (bool restored : {false, true}) {
    SCOPED_TRACE(restored);
    show.answer = true;
    MakeSkip(true, true);
    Frames(6);
    // Sets the mark directly, in place of a real restore.
    if (restored) skip->MarkSkiped();
    engine::Platform::Get().debugBuild = true;
    // Called directly, so this test does not depend on the press, its report or an advert.
    skip->ShowStorySelector();
    ASSERT_TRUE(Selector() && Selector()->closeButton);
    EXPECT_FALSE(Shown());
    Selector()->closeButton->Press();
    EXPECT_FALSE(Selector()->object().activeSelf());
    // Coming back shows the panel again unless the game was restored; then it stays hidden.
    EXPECT_EQ(Shown(), !restored);
    // Escape is the same way back.
    skip->ShowStorySelector();
    engine::Input::Get().PressKey("escape");
    Frames(1);
    // Released after the frame, so that the next round's key press counts as a new one.
    engine::Input::Get().ReleaseKey("escape");
    EXPECT_FALSE(Selector()->object().activeSelf());
    EXPECT_EQ(Shown(), !restored);
    world.DestroyImmediate(&skip->object());
  }
}

// --- Story selector (the game's own form) ---

TEST_F(StorySkipTest, TheSelectorListsItsStoriesInOrderWithTheirNamesAndPictures) {
  ASSERT_TRUE(ui->OpenUIForm("StorySelectorMenu"));
  StorySelectorUIForm* form = Selector();
  ASSERT_NE(form, nullptr);
  // Entries and configurations are matched by index below, so their counts must agree first.
  ASSERT_EQ(form->Entries().size(), form->narrativeGraphsConfigs.size());
  ASSERT_GE(form->Entries().size(), 2u);
  for (size_t i = 0; i < form->Entries().size(); ++i) {
    const GraphConfig& config = form->narrativeGraphsConfigs[i];
    NarrativeStorySelectUI* entry = form->Entries()[i].get();
    ASSERT_NE(entry, nullptr);
    // Names count from 1: the entry at index 0 is "StoryEntry1".
    EXPECT_EQ(entry->object().name, "StoryEntry" + std::to_string(i + 1));
    EXPECT_EQ(entry->graphNameText->text(), config.StoryName());
    EXPECT_NE(entry->graphIcon->sprite.get(), nullptr);
    EXPECT_EQ(entry->Graph(), config.Graph());
    // Without this, the comparison above would also pass when both sides are null.
    EXPECT_NE(config.Graph(), nullptr);
  }
  // Made once per form: a second opening adds none.
  ui->CloseUIForm("StorySelectorMenu");
  ui->OpenUIForm("StorySelectorMenu");
  EXPECT_EQ(Selector()->root->transform().childCount(), int(form->narrativeGraphsConfigs.size()));
}

TEST_F(StorySkipTest, TheProgressButtonShowsOnlyWhileASaveSlotExists) {
  // Going from none to one and back to none shows that the button is switched in both directions
  // and does not just keep its authored state.
  for (size_t slots : {0u, 1u, 0u}) {
    SCOPED_TRACE(slots);
    ProgressManager::Instance()->SaveProgress.assign(slots, Progress{});
    // The form is closed and opened again after the slots change, because this test expects the
    // button to be right after an opening, not to follow the list live.
    ui->CloseUIForm("StorySelectorMenu");
    ui->OpenUIForm("StorySelectorMenu");
    ASSERT_TRUE(Selector()->progressButton);
    EXPECT_EQ(Selector()->progressButton->object().activeSelf(), slots > 0);
  }
}

TEST_F(StorySkipTest, AnEntryPlaysItsStoryRaisesItsEventAndClosesTheSelector) {
  ui->OpenUIForm("StorySelectorMenu");
  StorySelectorUIForm* form = Selector();
  NarrativeStorySelectUI* entry = form->Entries().back().get();
  SkipProbe* probe = world.CreateObject("Probe")->AddComponent<SkipProbe>();
  engine::Types::Register<SkipProbe>();
  // Must come before FindMethod below, which finds the method by this name.
  engine::Types::Method<SkipProbe>("Heard", &SkipProbe::Heard);
  engine::BoundCall call;
  call.target = engine::Ref<engine::Entity>(probe);
  call.method = "Heard";
  // A call made in code has to carry its resolved method, so it is looked up here by hand.
  call.info = SkipProbe::StaticType().FindMethod("Heard");
  entry->onNarrativeSkipEvent.calls.push_back(call);
  engine::PointerEventData tap;
  entry->OnPointerClick(tap);
  // The player keeps the authored graph in this field; the running copy is what the Graph call on
  // the next line returns.
  EXPECT_EQ(story->graph.get(), entry->Graph());
  ASSERT_NE(story->Graph(), nullptr);
  // A current node shows that the story has really begun and was not merely assigned.
  EXPECT_NE(story->Graph()->CurrentNode(), nullptr);
  EXPECT_EQ(probe->heard, 1);
  EXPECT_EQ(Reported("form: StorySelectorMenu closed"), 1u);
  // Closing may switch off the form itself or something above it; either one counts as hidden.
  EXPECT_TRUE(form->object().activeSelf() == false || !form->object().activeInHierarchy());
}

TEST_F(StorySkipTest, AnEntryWithoutAStoryOnlyClosesTheSelector) {
  NarrativeGraph* running = engine::Assets::Get().Load<NarrativeGraph>("story/SampleStory");
  // A story is already running, so the test can show that a tap on an empty entry does not replace
  // it.
  story->PlayNarrative(running);
  ui->OpenUIForm("StorySelectorMenu");
  NarrativeStorySelectUI* entry = Selector()->Entries().front().get();
  // Sets up a finished entry again with no graph but with the selector's own callback, so the tap
  // can still close the form.
  entry->Init(nullptr, "空", nullptr, {Selector(), &StorySelectorUIForm::OnSelectCallBackEventHandler});
  engine::PointerEventData tap;
  entry->OnPointerClick(tap);
  EXPECT_EQ(story->graph.get(), running);
  EXPECT_EQ(Reported("form: StorySelectorMenu closed"), 1u);
}

TEST_F(StorySkipTest, ASelectorThatIsNotTheRegisteredFormHidesItsOwnObject) {
  engine::Object* o = world.CreateObject("LooseSelector");
  auto* loose = o->AddComponent<StorySelectorUIForm>();
  // The name matches a registered form but this object is not that form, so closing by name would
  // not reach it.
  loose->uiFormName = "StorySelectorMenu";
  loose->OnSelectCallBackEventHandler();
  EXPECT_FALSE(o->activeSelf());
}

// --- Tab bar ---

struct TabBarTest : StorySkipTest {
  engine::Button* storyButton = nullptr;
  engine::Button* itemButton = nullptr;
  engine::Button* missionButton = nullptr;
  Tab* storyTab = nullptr;
  Tab* itemTab = nullptr;
  Tab* missionTab = nullptr;
  TabBarUIForm* bar = nullptr;

  void SetUp() override {
    StorySkipTest::SetUp();
    // Made before the bar is activated, since the bar depends on the missions to decide whether
    // their tab is shown.
    world.CreateObject("MissionManager")->AddComponent<MissionManager>();
    engine::Object* root = world.CreateObject("Tabs");
    root->SetActive(false);
    // Makes a button, a tab and its page under the inactive root. The button goes back through the
    // reference parameter, because the bar needs it as well as the tab.
    auto makeTab = [&](const char* name, engine::Button*& button) {
      button = world.CreateObject(std::string(name) + "Button", root)->AddComponent<engine::Button>();
      engine::Object* holder = world.CreateObject(std::string(name) + "Tab", root);
      Tab* tab = holder->AddComponent<Tab>();
      tab->tabBarButton = button;
      tab->panelCanvasGroup =
          world.CreateObject(std::string(name) + "Page", root)->AddComponent<engine::CanvasGroup>();
      return tab;
    };
    storyTab = makeTab("Story", storyButton);
    itemTab = makeTab("Item", itemButton);
    missionTab = makeTab("Mission", missionButton);
    TabGroup* group = root->AddComponent<TabGroup>();
    group->tabs = {storyTab, itemTab, missionTab};
    bar = root->AddComponent<TabBarUIForm>();
    // The bar is given the story tab itself but just the buttons of the other two: it has to ask
    // whether the story is showing before it goes back there.
    bar->storyTab = storyTab;
    bar->storyTabButton = storyButton;
    bar->itemTabButton = itemButton;
    bar->missionTabButton = missionButton;
    // Activated last, so the group and the bar start with their links set.
    root->SetActive(true);
  }
};

TEST_F(TabBarTest, AnEmptiedTabHidesAndGoesBackToTheStoryAndComesBackWithinThirtyTwoFrames) {
  InventoryItem* key = engine::Assets::Get().Load<InventoryItem>("state/inventory/DoorKey");
  MissionConfig* mission = engine::Assets::Get().Load<MissionConfig>("state/mission/FindWayOut");
  ASSERT_TRUE(key && mission);
  // Lets one loop test items and missions: the flag picks the button and the tab that belong to
  // the list being filled and emptied.
  struct Case {
    const char* name;
    engine::Button* Button(TabBarTest& t) const { return item ? t.itemButton : t.missionButton; }
    Tab* TabOf(TabBarTest& t) const { return item ? t.itemTab : t.missionTab; }
    bool item;
  };
  Frames(1);  // start: both empty, both hidden
  EXPECT_FALSE(itemButton->object().activeSelf());
  EXPECT_FALSE(missionButton->object().activeSelf());
  for (const Case& c : {Case{"items", true}, Case{"missions", false}}) {
    SCOPED_TRACE(c.name);
    if (c.item)
      InventoryManager::Instance()->AddItem(key);
    else
      MissionManager::Instance()->AddMission(mission);
    int frames = 0;
    // The limit of 40 ends the loop if the button does not appear, so the check below fails
    // instead of the test hanging.
    while (!c.Button(*this)->object().activeSelf() && frames < 40) {
      Frames(1);
      ++frames;
    }
    EXPECT_LE(frames, 32);
    // The mask 30 is binary 11110, so it gives zero at frames 0, 1, 32, 33, 64, 65 and so on.
    // After a miss at frame 33 the next hit is frame 64, which keeps the wait within 32. Frame 30
    // itself does not pass, although a remainder by 30 would be zero there.
    EXPECT_EQ(world.time.frameCount & 30, 0);  // a bit mask, not a remainder
    // Opens the tab first, so that emptying it has to do both things: hide the button and return
    // to the story.
    c.Button(*this)->onClick.Invoke();
    ASSERT_TRUE(c.TabOf(*this)->Showing());
    ASSERT_FALSE(storyTab->Showing());
    if (c.item)
      InventoryManager::Instance()->ReduceItem(key);
    else
      MissionManager::Instance()->RemoveMission(mission);
    frames = 0;
    while (c.Button(*this)->object().activeSelf() && frames < 40) {
      Frames(1);
      ++frames;
    }
    EXPECT_LE(frames, 32);
    EXPECT_TRUE(storyTab->Showing());
    EXPECT_FALSE(c.TabOf(*this)->Showing());
  }
}

TEST_F(TabBarTest, AnEmptiedTabLeavesTheStoryTabAloneWhenItShows) {
  InventoryItem* key = engine::Assets::Get().Load<InventoryItem>("state/inventory/DoorKey");
  InventoryManager::Instance()->AddItem(key);
  // Longer than the longest gap between two checks, so the button has appeared by now.
  Frames(40);
  ASSERT_TRUE(itemButton->object().activeSelf());
  ASSERT_TRUE(storyTab->Showing());
  InventoryManager::Instance()->ReduceItem(key);
  // Called directly instead of waiting for a matching frame, so nothing else happens between the
  // removal and the checks.
  bar->CheckTabButton();
  EXPECT_FALSE(itemButton->object().activeSelf());
  EXPECT_TRUE(storyTab->Showing());  // a click on the showing story tab would have hidden it
}

// --- Cinema mask and the scene's pieces ---

struct SceneTest : ::testing::Test {
  engine::World world;
  void SetUp() override {
    engine::Platform::Get().headless = true;
    engine::Assets::Get().SetSource(std::make_shared<engine::FolderSource>(ContentDir()));
    RegisterGameTypes();
    engine::RegisterAnimationTypes();
    RegisterStorySkipTypes();
  }
};

TEST_F(SceneTest, TheSceneMaskFadesInAndOutOverHalfASecond) {
  engine::LoadSceneFile(world, "Pandrel_Text");
  // One frame lets the loaded objects start before the mask is looked up.
  world.Step();
  CinemaMaskUIForm* mask = CinemaMaskUIForm::CinemaMask();
  ASSERT_NE(mask, nullptr);
  auto* group = mask->GetComponent<engine::CanvasGroup>();
  auto* top = mask->transform().Find("TopBar")->object().GetComponent<engine::RectTransform>();
  ASSERT_TRUE(group && top);
  EXPECT_EQ(group->alpha, 0.0f);
  struct Step {
    bool show;
    int frames;
    float alpha;
  };
  // The rows run on from one another. Half a second is 30 frames, so 15 frames reach 0.5, and the
  // next 30 go past the end and stay at 1.0. Hiding runs the same way down.
  for (const Step& s :
       {Step{true, 15, 0.5f}, Step{true, 30, 1.0f}, Step{false, 15, 0.5f}, Step{false, 30, 0.0f}}) {
    SCOPED_TRACE(std::string(s.show ? "show " : "hide ") + std::to_string(s.frames));
    if (s.show)
      CinemaMaskUIForm::ShowCinemaMask();
    else
      CinemaMaskUIForm::HideCinemaMask();
    world.StepFrames(s.frames);
    EXPECT_NEAR(group->alpha, s.alpha, 1e-3);
    // The bar grows with the fade: 45 high at the half-way point and 90 when fully shown.
    EXPECT_NEAR(top->sizeDelta().y, 90.0f * s.alpha, 1e-2);
    // Checked in each state, the fully shown one included: the mask must let taps through to what
    // lies under it.
    EXPECT_FALSE(group->blocksRaycasts);
  }
}

TEST_F(SceneTest, TheSceneHoldsTheSkipTheTabsAndTheirPages) {
  engine::LoadSceneFile(world, "Pandrel_Text");
  world.Step();
  for (const char* name : {"StoryTabButton", "ItemPage", "MissionPage"}) {
    SCOPED_TRACE(name);
    EXPECT_NE(world.FindObject(name), nullptr);
  }
  StorySkipUIForm* skip = world.FindFirst<StorySkipUIForm>(true);
  ASSERT_NE(skip, nullptr);
  // The links come from the scene file, so one that was lost there shows up here and not as a dead
  // button in the game.
  ASSERT_TRUE(skip->skipButton && skip->panel && skip->showPanelConfig && skip->skipAdsConfig);
  EXPECT_EQ(skip->skipButton->object().name, "StorySkipButton");
  TabBarUIForm* bar = world.FindFirst<TabBarUIForm>(true);
  ASSERT_NE(bar, nullptr);
  EXPECT_EQ(bar->itemTabButton->object().name, "ItemTabButton");
  EXPECT_EQ(bar->missionTabButton->object().name, "MissionTabButton");
  EXPECT_TRUE(bar->storyTab->Showing());
  // The story tab's page is the group on the story canvas itself, so switching tabs acts on the
  // whole canvas.
  EXPECT_EQ(bar->storyTab->panelCanvasGroup.get(),
            world.FindObject("StoryCanvas")->GetComponent<engine::CanvasGroup>());
  MissionUIForm* missions = world.FindFirst<MissionUIForm>(true);
  ASSERT_NE(missions, nullptr);
  EXPECT_EQ(missions->object().name, "MissionPage");
  EXPECT_NE(missions->missionDisplayUIPrefab.get(), nullptr);
  // The item page holds the inventory panel, which the item tab opens.
  ASSERT_EQ(world.FindObject("ItemPage")->transform().childCount(), 1);
  EXPECT_EQ(world.FindObject("ItemPage")->transform().GetChild(0)->object().name, "InventoryPanel");
}

TEST_F(SceneTest, WithoutAnAnimatorOrAMaskTheCommandsDoNothingAndAGoneMaskIsFoundAgain) {
  CinemaMaskUIForm::ShowCinemaMask();  // no mask at all
  engine::Object* first = world.CreateObject("Mask");
  first->AddComponent<CinemaMaskUIForm>();
  // This mask has no animator, so both commands must return without using one.
  CinemaMaskUIForm::ShowCinemaMask();
  CinemaMaskUIForm::HideCinemaMask();
  EXPECT_EQ(CinemaMaskUIForm::CinemaMask(), first->GetComponent<CinemaMaskUIForm>());
  // The mask was looked up just before, so a remembered pointer to it must not be used after this.
  world.DestroyImmediate(first);
  engine::Object* second = world.CreateObject("Mask2");
  auto* again = second->AddComponent<CinemaMaskUIForm>();
  auto* anim = second->AddComponent<engine::Animator>();
  again->maskAnim = anim;
  // The animator gets a single state, whose name must match the one the show command plays.
  anim->states.push_back({"FadeIn", false, 0.0f, {}});
  EXPECT_EQ(CinemaMaskUIForm::CinemaMask(), again);
  CinemaMaskUIForm::ShowCinemaMask();
  // True without a step in between: the command switches the state at once.
  EXPECT_TRUE(anim->IsInState("FadeIn"));
}

}  // namespace
