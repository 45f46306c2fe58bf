// The ability-unlock screen as shipped: rows that unlock on their condition or count a watched advert,
// the two tabs, the watched-adverts panel, and the designer's advert-paid action.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/data/asset.h"
#include "engine/data/content.h"
#include "engine/save_test_util.h"
#include "framework/base/ReflectionUtility.h"
#include "framework/condition/Register.h"
#include "framework/constant/Constant.h"
#include "framework/save/SaveComponent.h"
#include "framework/save/StashloHelper.h"
#include "framework/ui/UIComponent.h"
#include "services/ads/AdsManager.h"
#include "services/unlock/AdSolutionController.h"
#include "services/unlock/Register.h"
#include "services/unlock/UnlockUIForm.h"
#include "services_fixture.h"
#include "state/ability/AbilityManager.h"

namespace {

const char* const kCount = Constant::SaveDataConstant::WatchAdsCountKey;

// The target of a designer event: counts its calls and lets a test look around when called.
class UnlockProbe final : public engine::Behaviour {
  ENGINE_TYPE(UnlockProbe, engine::Behaviour)
 public:
  int hits = 0;
  std::function<void()> onHit;
  void Hit() {
    ++hits;
    if (onHit) onHit();
  }
};

// Another feature paying with an advert, the way every caller does.
struct OtherFeature {
  // The tests fill this struct as OtherFeature{0, m}, so the order of the two fields matters.
  int rewards = 0;
  AdsManager* ads = nullptr;
  void OnReward() {
    ++rewards;
    // Unsubscribing inside the raise means that it is paid once, and it leaves the controller's
    // list empty for the checks that follow.
    ads->OnAdsReward.Remove({this, &OtherFeature::OnReward});
  }
};

// Creates the target folders and overwrites an older copy; a missing source file throws and so
// fails the test.
void Copy(const std::filesystem::path& from, const std::filesystem::path& to) {
  std::filesystem::create_directories(to.parent_path());
  std::filesystem::copy_file(from, to, std::filesystem::copy_options::overwrite_existing);
}

void Write(const std::filesystem::path& to, const std::string& text) {
  std::filesystem::create_directories(to.parent_path());
  std::ofstream(to) << text;
}

// Saves and content each get a temporary folder, so a test neither sees nor changes stored data
// from elsewhere.
struct UnlockTest : ServicesTest {
  savetest::TempDir saves;
  savetest::TempDir content;
  SaveComponent* save = nullptr;
  UIComponent* ui = nullptr;
  UnlockProbe* probe = nullptr;

  void SetUp() override {
    ServicesTest::SetUp();
    RegisterConditionTypes();
    RegisterUnlockTypes();
    engine::Types::Register<UnlockProbe>();
    engine::Types::Method<UnlockProbe>("Hit", &UnlockProbe::Hit);
    // The shipped screen and its conditions, with a table of just the forms it needs.
    const std::filesystem::path shipped = ContentDir();
    for (const char* f : {"ui/forms/UnlockMenu.json", "state/ability/WatchAds1.json",
                          "state/ability/WatchAds3.json", "state/ability/WatchAds5.json"})
      Copy(shipped / f, content / f);
    // A bare form is enough here: the back button only needs something by this name to open.
    Write(
        content / "ui/forms/MainMenu.json",
        R"({"type":"Template","object":{"name":"MainMenu","components":[{"type":"UIFormBase","uiFormName":"MainMenu"}]}})");
    Write(
        content / "ui/Pool.json",
        R"({"type":"UIPoolConfig","configs":[{"uiForm":"ui/forms/UnlockMenu"},{"uiForm":"ui/forms/MainMenu"}]})");
    engine::Assets::Get().SetSource(std::make_shared<engine::FolderSource>(content.path()));
    ReflectionUtility::Classes().push_back(
        {&StashloHelper::StaticType(), std::string(ReflectionUtility::kGameModule)});
    // The save folder and the class entry above are in place before the SaveComponent is created,
    // so it meets both from the start.
    SaveComponent::SetSaveFolder(saves.path());
    save = world.CreateObject("Save")->AddComponent<SaveComponent>();
    ui = world.CreateObject("UI")->AddComponent<UIComponent>();
    auto* pool = engine::Assets::Get().Load<UIPoolConfig>("ui/Pool");
    ASSERT_TRUE(pool);
    ui->LoadUIPoolConfig(pool);
    probe = world.CreateObject("Probe")->AddComponent<UnlockProbe>();
  }

  void Open() { ASSERT_TRUE(ui->OpenUIForm("UnlockMenu")); }
  // Rows read the saved count when the form opens, so a test that changes the save directly must
  // reopen the form to see the effect.
  void Reopen() {
    ui->CloseUIForm("UnlockMenu");
    Open();
  }
  UnlockUIForm* form() { return ui->GetUIForm<UnlockUIForm>("UnlockMenu"); }
  // The index is checked by at, which throws when a row is missing from the shipped form.
  AbilityUI& row(size_t i) { return *form()->abilityUis.at(i).get(); }
  bool ButtonShown(size_t i) { return row(i).unlockButton->object().activeSelf(); }
  std::string ButtonLabel(size_t i) { return row(i).unlockButtonText->text(); }
  // The page is told by the row's parent: unlocking moves the row under another root, while its
  // place in abilityUis stays the same.
  bool OnUnlockedPage(size_t i) {
    return row(i).transform().parent() == &form()->unlockedViewRoot->transform();
  }
  bool PanelShown() { return form()->adsWatchedUIPanel->object().activeSelf(); }
  std::string PanelText() { return form()->adsWatchedUIPanel->watchedAdsCountText->text(); }
  // Gives 0 while nothing has been stored under the key, which the tests use as their starting
  // value.
  int Count() { return save->Load<int>(kCount); }

  // Appends a call to the event, so it should be used once per event; Hit must already be
  // registered, as SetUp does.
  void BindProbe(engine::BoundEvent& event) {
    engine::BoundCall call;
    call.target = engine::Ref<engine::Entity>(probe);
    call.method = "Hit";
    call.info = engine::TypeOf<UnlockProbe>().FindMethod("Hit");
    event.calls.push_back(call);
  }

  // A phone whose advertising SDK has answered, with short placeholder videos.
  AdsManager* Phone() {
    engine::Platform::Get().id = engine::platform_id::kAndroid;
    // 0.1 s is about 6 frames, so the Pump(12) used in the tests covers the video, its reward and
    // the notices after it.
    ads->SetVideoSeconds(0.1);
    AdsManager* m = AdsManager::Instance();
    m->Init();
    Pump(4);
    return m;
  }
};

TEST_F(UnlockTest, OpeningRefreshesEveryRowFromTheStoredCount) {
  struct Case {
    int count;
    std::vector<std::string> labels;
  };
  const std::vector<Case> cases = {
      {-1, {"观看广告", "观看广告", "观看广告"}},  // key absent
      {1, {"解锁", "观看广告", "观看广告"}},
      {3, {"解锁", "解锁", "观看广告"}},
      {5, {"解锁", "解锁", "解锁"}},
  };
  Open();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count);
    // A negative count writes nothing. Only the first case can use this, because the save lives on
    // through the loop.
    if (c.count >= 0) save->Save(kCount, c.count);
    Reopen();
    for (size_t i = 0; i < 3; ++i) {
      // The conditions ask for 1, 3 and 5 watches. A count of 3 meets the first two, so two labels
      // change and the third still offers an advert.
      EXPECT_EQ(ButtonLabel(i), c.labels[i]) << i;
      EXPECT_TRUE(ButtonShown(i));
      // Meeting the condition changes only the label; the row stays on the locked page until its
      // button is pressed.
      EXPECT_FALSE(OnUnlockedPage(i));
    }
    EXPECT_FALSE(PanelShown());
  }
  EXPECT_EQ(row(0).abilityNameText->text(), "夜视");
  EXPECT_EQ(row(1).abilityNameText->text(), "速读");
  EXPECT_EQ(row(2).abilityNameText->text(), "回溯");
}

TEST_F(UnlockTest, DesktopPressCountsWithoutAdvertThenUnlocksAndRaisesTheEventLast) {
  Open();
  BindProbe(row(0).OnUnLockedEvent);
  bool movedBeforeEvent = false;
  // Runs while the event is being raised and records what the row looks like at that moment; a
  // check after the press could not show the order.
  probe->onHit = [&] { movedBeforeEvent = OnUnlockedPage(0) && !ButtonShown(0); };

  // The advertising controller was not set up here, so no advert is ready and the desktop row
  // counts at once. With a ready advert it has to wait for the reward, as a later test checks.
  row(0).unlockButton->Press();
  EXPECT_EQ(Count(), 1);
  EXPECT_TRUE(ads->shows().empty());
  EXPECT_FALSE(row(0).waitingForReward());
  EXPECT_TRUE(PanelShown());
  EXPECT_EQ(PanelText(), "累计观看\n1次");
  EXPECT_EQ(ButtonLabel(0), "解锁");
  EXPECT_EQ(probe->hits, 0);  // a reward unlocks nothing
  EXPECT_FALSE(AbilityManager::Instance()->IsUnlocked("夜视"));

  // The stored count of 1 now meets the row's condition, so this press unlocks and leaves the
  // count alone.
  row(0).unlockButton->Press();
  EXPECT_EQ(Count(), 1);
  EXPECT_TRUE(AbilityManager::Instance()->IsUnlocked("夜视"));
  EXPECT_TRUE(row(0).ability.unlocked);
  auto stored = save->Load<std::vector<Ability>>(Constant::SaveDataConstant::AbilityKey);
  ASSERT_EQ(stored.size(), 1u);
  EXPECT_EQ(stored[0].name, "夜视");
  EXPECT_EQ(probe->hits, 1);
  EXPECT_TRUE(movedBeforeEvent);
  EXPECT_FALSE(OnUnlockedPage(1));

  // The unlocked row stays on its page across openings.
  Reopen();
  EXPECT_TRUE(OnUnlockedPage(0));
  EXPECT_FALSE(ButtonShown(0));
}

TEST_F(UnlockTest, RowWithoutConditionKeepsItsDesignerLabelAndOnlyCounts) {
  Open();
  // Without a condition the row has no state in which it could unlock, so each press can only add
  // to the count.
  row(2).unlockConditionConfig.Reset();
  row(2).unlockButtonText->SetText("看广告");
  for (int press = 1; press <= 2; ++press) {
    row(2).unlockButton->Press();
    EXPECT_EQ(Count(), press);
    EXPECT_EQ(ButtonLabel(2), "看广告");
    EXPECT_TRUE(ButtonShown(2));
  }
  EXPECT_FALSE(AbilityManager::Instance()->IsUnlocked("回溯"));
  // The count is now 2, enough for the first row's 1. The press refreshed the other rows too,
  // without the form being reopened.
  EXPECT_EQ(ButtonLabel(0), "解锁");  // the other rows follow the count
}

TEST_F(UnlockTest, OpeningAfterAnUnlockElsewhereMovesThatRowOnly) {
  Open();
  // The unlock goes straight to the manager while the form is open, with the flag passed as false;
  // the row picks it up, as unlocked, at the next opening.
  AbilityManager::Instance()->Unlock({"速读", false});
  // One watch makes the first row ready but not unlocked, so the test can tell a changed label
  // from a moved row.
  save->Save(kCount, 1);
  Reopen();
  EXPECT_TRUE(OnUnlockedPage(1));
  EXPECT_FALSE(ButtonShown(1));
  EXPECT_TRUE(row(1).ability.unlocked);
  EXPECT_FALSE(OnUnlockedPage(0));
  EXPECT_EQ(ButtonLabel(0), "解锁");
  // The list keeps its order; only the row's parent changed.
  EXPECT_EQ(row(1).ability.name, "速读");
}

TEST_F(UnlockTest, PhoneRowPaysWithOneAdvertAndIgnoresOtherFeaturesRewards) {
  AdsManager* m = Phone();
  Open();
  row(0).unlockButton->Press();
  ASSERT_EQ(ads->shows().size(), 1u);
  // The row is subscribed and marked as waiting from the press on; the count moves only when the
  // reward arrives.
  EXPECT_TRUE(row(0).waitingForReward());
  EXPECT_EQ(Count(), 0);
  Pump(12);
  EXPECT_EQ(Count(), 1);
  EXPECT_FALSE(row(0).waitingForReward());
  // The row must take its handler off once paid. Left in place, it would also count the advert
  // shown for the other feature below.
  EXPECT_TRUE(m->OnAdsReward.empty());
  EXPECT_TRUE(PanelShown());
  EXPECT_EQ(ButtonLabel(0), "解锁");

  // An advert asked for by another feature does not count here.
  OtherFeature other{0, m};
  m->OnAdsReward.Add({&other, &OtherFeature::OnReward});
  m->ShowAd(AdType::RewardVideo);
  Pump(12);
  EXPECT_EQ(other.rewards, 1);
  EXPECT_EQ(Count(), 1);
}

TEST_F(UnlockTest, PhoneRowDoesNothingWithoutAReadyAdvert) {
  Phone();
  // Switched after the set-up, so the controller itself has started properly and only the advert
  // is missing.
  ads->SetMode(engine::AdsTestMode::NotReady);
  Open();
  row(0).unlockButton->Press();
  Pump(12);
  EXPECT_TRUE(ads->shows().empty());
  EXPECT_FALSE(row(0).waitingForReward());
  // Unlike the desktop row, which counts without an advert, the phone row gives nothing away when
  // none is ready.
  EXPECT_EQ(Count(), 0);
  EXPECT_FALSE(PanelShown());
}

TEST_F(UnlockTest, PhoneRowStopsWaitingOnAnAdvertWithoutRewardSoOnlyItsOwnNextAdvertCounts) {
  AdsManager* m = Phone();
  Open();
  for (engine::AdsTestMode mode :
       {engine::AdsTestMode::ClosedWithoutReward, engine::AdsTestMode::FailsToShow}) {
    SCOPED_TRACE(int(mode));  // the last row: its condition (5 watches) still fails after both rounds
    // Taken anew each round, since the row's own paid advert at the end raises the count by one: 0
    // in the first round, 1 in the second.
    const int before = Count();
    ads->SetMode(mode);
    row(2).unlockButton->Press();
    Pump(12);
    EXPECT_EQ(Count(), before);
    EXPECT_FALSE(row(2).waitingForReward());
    // Both lists must be empty: a reward handler left behind would credit this row with the next
    // feature's advert.
    EXPECT_TRUE(m->OnAdsReward.empty());
    EXPECT_TRUE(m->OnAdsNoReward.empty());
    // Another feature's advert rewards only that feature.
    ads->SetMode(engine::AdsTestMode::Ready);
    OtherFeature other{0, m};
    m->OnAdsReward.Add({&other, &OtherFeature::OnReward});
    m->ShowAd(AdType::RewardVideo);
    Pump(12);
    EXPECT_EQ(other.rewards, 1);
    EXPECT_EQ(Count(), before);
    // The row's own next advert counts once.
    row(2).unlockButton->Press();
    // Exactly one subscription, so the reward cannot be counted twice after the failed attempt.
    EXPECT_EQ(m->OnAdsReward.size(), 1u);
    Pump(12);
    EXPECT_EQ(Count(), before + 1);
  }
}

TEST_F(UnlockTest, DesktopRowWatchesARealAdvertBeforeCountingIt) {
  // The platform is not changed here, unlike in Phone, so the row follows the desktop path, this
  // time with an advert loaded.
  ads->SetVideoSeconds(0.1);
  AdsManager* m = AdsManager::Instance();
  m->Init();
  Pump(4);
  Open();
  row(0).unlockButton->Press();
  ASSERT_EQ(ads->shows().size(), 1u);
  EXPECT_TRUE(ads->card().visible);
  // A ready advert takes precedence over the free count.
  EXPECT_EQ(Count(), 0);  // nothing counted before the advert has played
  Pump(12);
  EXPECT_FALSE(ads->card().visible);
  EXPECT_EQ(Count(), 1);
  EXPECT_TRUE(PanelShown());
}

TEST_F(UnlockTest, PhoneRowDestroyedWhileWaitingLeavesNothingOnTheController) {
  AdsManager* m = Phone();
  Open();
  row(0).unlockButton->Press();
  ASSERT_EQ(m->OnAdsReward.size(), 1u);
  // Destroys the forms with the advert still running; the frame that follows lets the destruction
  // take effect.
  ui->ReleaseAll();
  Pump(1);
  EXPECT_TRUE(m->OnAdsReward.empty());
  // Long enough for the video to end and pay, with nobody left to receive it.
  Pump(12);
  EXPECT_EQ(Count(), 0);
}

TEST_F(UnlockTest, TabsMirrorEachOtherAndKeepTheirChoiceAcrossOpenings) {
  Open();
  UnlockUIForm* f = form();
  // Order of the values: locked view, locked tab highlight, unlocked view, unlocked tab highlight.
  // Each pair moves together, and the two pairs are opposites.
  auto state = [&] {
    return std::vector<bool>{f->lockedView->object().activeSelf(), f->lockedButtonBackgroundImage->enabled(),
                             f->unlockedView->object().activeSelf(),
                             f->unlockedButtonBackgroundImage->enabled()};
  };
  EXPECT_EQ(state(), (std::vector<bool>{true, true, false, false}));
  f->unlockedButton->Press();
  EXPECT_EQ(state(), (std::vector<bool>{false, false, true, true}));
  Reopen();
  // Opening does not reset the tabs; the choice lasts because the same form object is shown again.
  EXPECT_EQ(state(), (std::vector<bool>{false, false, true, true}));
  f->lockedButton->Press();
  EXPECT_EQ(state(), (std::vector<bool>{true, true, false, false}));
}

TEST_F(UnlockTest, BackClosesTheScreenAndOpensTheMainMenu) {
  Open();
  form()->backToMainMenuButton->Press();
  // The form can still be asked after the press, as closing only hides it.
  EXPECT_FALSE(form()->object().activeSelf());
  auto* menu = ui->GetUIForm<UIFormBase>("MainMenu");
  ASSERT_TRUE(menu);
  EXPECT_TRUE(menu->object().activeSelf());
}

TEST_F(UnlockTest, WatchedPanelReadsTheCountEachTimeItIsShown) {
  Open();
  UnlockUIForm* f = form();
  f->SetAdsWatchedPanelState(true);
  EXPECT_EQ(PanelText(), "累计观看\n0次");
  save->Save(kCount, 12);
  EXPECT_EQ(PanelText(), "累计观看\n0次");  // read on showing, not live
  f->adsWatchedUIPanel->closeButton->Press();
  EXPECT_FALSE(PanelShown());
  f->SetAdsWatchedPanelState(true);
  EXPECT_EQ(PanelText(), "累计观看\n12次");
  // The panel was open when the form closed, and the new opening hides it again.
  Reopen();
  EXPECT_FALSE(PanelShown());
}

TEST_F(UnlockTest, AdvertPaidActionGrantsAtOnceWithoutAdvertElseOnlyOnItsOwnReward) {
  AdsManager* m = Phone();
  auto* controller = world.CreateObject("Pay")->AddComponent<AdSolutionController>();
  BindProbe(controller->OnAdAwardEvent);

  ads->SetMode(engine::AdsTestMode::NotReady);
  controller->ShowAd();
  // With no advert ready, the action is granted inside the call, free of charge. This is the
  // reverse of the phone row, which gives nothing in that case.
  EXPECT_EQ(probe->hits, 1);
  EXPECT_FALSE(controller->waitingForReward());

  ads->SetMode(engine::AdsTestMode::Ready);
  Pump(4);
  controller->ShowAd();
  // Still the hit from before: while an advert is running, the grant waits for its reward.
  EXPECT_EQ(probe->hits, 1);
  EXPECT_TRUE(controller->waitingForReward());
  Pump(12);
  EXPECT_EQ(probe->hits, 2);
  EXPECT_TRUE(m->OnAdsReward.empty());

  // Another feature's advert grants nothing here.
  OtherFeature other{0, m};
  m->OnAdsReward.Add({&other, &OtherFeature::OnReward});
  m->ShowAd(AdType::RewardVideo);
  Pump(12);
  EXPECT_EQ(other.rewards, 1);
  EXPECT_EQ(probe->hits, 2);

  // Destroyed while waiting: the reward finds nothing of it.
  controller->ShowAd();
  // The advert goes on without the component, so its reward is still delivered within the frames
  // below and must reach no handler of the destroyed object.
  world.Destroy(&controller->object());
  Pump(12);
  EXPECT_EQ(probe->hits, 2);
  EXPECT_TRUE(m->OnAdsReward.empty());
}

}  // namespace
